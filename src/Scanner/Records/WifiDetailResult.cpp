// SPDX-License-Identifier: GPL-3.0-or-later
#include "WifiDetailResult.h"

#include <QMetaProperty>

namespace Linkpace {

namespace {

// Looks a property up by name through the meta-object; an unknown name gives an invalid QVariant.
QVariant gadgetValue(const QMetaObject &meta, const void *gadget, const QString &name)
{
    // indexOfProperty takes a C string, hence the Latin-1 conversion of the key.
    const int index = meta.indexOfProperty(name.toLatin1().constData());
    if (index < 0)
        return {};
    const QVariant value = meta.property(index).readOnGadget(gadget);
    // An optional figure reads as its number, or as nothing when it was not measured.
    if (value.metaType() == QMetaType::fromType<std::optional<qint64>>()) {
        const auto figure = value.value<std::optional<qint64>>();
        return figure ? QVariant(*figure) : QVariant();
    }
    return value;
}

} // namespace

WifiDetailResult::WifiDetailResult(std::shared_ptr<const WifiDetail> firstSighting)
    : m_wifiDetail(std::move(firstSighting))
{ }

Beacon WifiDetailResult::latestBeacon() const
{
    if (!m_beacons.empty())
        return m_beacons.back();
    return Beacon(0, m_wifiDetail->rssi, m_wifiDetail->noise, m_wifiDetail->snr);
}

QVariant WifiDetailResult::valueForKeyPath(const QString &keyPath) const
{
    static const QString detailPrefix = QStringLiteral("wifiDetail.");
    // "wifiDetail.rssi" drops the prefix and reads the property "rssi" of the first sighting.
    if (keyPath.startsWith(detailPrefix))
        return gadgetValue(WifiDetail::staticMetaObject, m_wifiDetail.get(),
                           keyPath.mid(detailPrefix.size()));
    if (keyPath == u"exist")
        return int(m_exist);
    // Any other key names one of the record's own properties.
    return gadgetValue(staticMetaObject, this, keyPath);
}

} // namespace Linkpace
