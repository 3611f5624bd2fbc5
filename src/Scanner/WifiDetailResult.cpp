/*
 * Reads a scan result's values by key path through Qt's property system. A path under the detail
 * prefix reads a property of the held WifiDetail gadget, "exist" gives the flag as an int, and any
 * other path reads this result's own properties.
 */
#include "WifiDetailResult.h"

#include <QMetaProperty>

namespace Linkpace {

namespace {

QVariant gadgetValue(const QMetaObject &meta, const void *gadget, const QString &name)
{
    const int index = meta.indexOfProperty(name.toLatin1().constData());
    // An unknown property name gives an invalid QVariant.
    return index < 0 ? QVariant() : meta.property(index).readOnGadget(gadget);
}

} // namespace

WifiDetailResult::WifiDetailResult(std::shared_ptr<const WifiDetail> firstSighting)
    : m_wifiDetail(std::move(firstSighting))
{ }

QVariant WifiDetailResult::valueForKeyPath(const QString &keyPath) const
{
    static const QString detailPrefix = QStringLiteral("wifiDetail.");
    if (keyPath.startsWith(detailPrefix))
        return gadgetValue(WifiDetail::staticMetaObject, m_wifiDetail.get(),
                           keyPath.mid(detailPrefix.size()));
    if (keyPath == u"exist")
        return int(m_exist);
    return gadgetValue(staticMetaObject, this, keyPath);
}

} // namespace Linkpace
