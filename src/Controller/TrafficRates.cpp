/*
 * Turns a traffic reading's two byte counts into per-second texts with the shared byte-count
 * formatter.
 */
#include "TrafficRates.h"

#include "Extension/ByteCountFormatter.h"
#include "Util/NetworkInfo.h"

namespace Linkpace {

std::optional<TrafficRates> trafficRates(const QVariantMap &traffic)
{
    const QVariant received = traffic.value(NetworkInfo::kCurrentReceivedBytes);
    const QVariant sent = traffic.value(NetworkInfo::kCurrentSentBytes);
    // A missing key yields an invalid QVariant, so it fails this check like a count of another
    // type.
    if (received.typeId() != QMetaType::ULongLong || sent.typeId() != QMetaType::ULongLong)
        return std::nullopt;
    const ByteCountFormatter &formatter = byteCountFormatter();
    const QString perSecond = QStringLiteral("/s");
    return TrafficRates {formatter.string(qint64(received.toULongLong())) + perSecond,
                         formatter.string(qint64(sent.toULongLong())) + perSecond};
}

} // namespace Linkpace
