#pragma once

#include "WifiDetailResultHandler.h"

#include <QString>

#include <memory>

namespace Linkpace {

// One distinct value of one sidebar group and the records whose first sighting holds it, in the
// order of the list that was grouped. Never changed once made, so it crosses threads freely;
// items are told apart by identity, not by name.
class FilterListItem
{
public:
    FilterListItem(QString itemName, WifiDetailResultList wifiDetails)
        : m_itemName(std::move(itemName)), m_wifiDetails(std::move(wifiDetails))
    { }

    // The value exactly as the records hold it: not localised, may be empty.
    const QString &itemName() const { return m_itemName; }
    const WifiDetailResultList &wifiDetails() const { return m_wifiDetails; }

private:
    QString m_itemName;
    WifiDetailResultList m_wifiDetails;
};

using FilterListItemPtr = std::shared_ptr<const FilterListItem>;
using FilterListItems = QList<FilterListItemPtr>;

} // namespace Linkpace
