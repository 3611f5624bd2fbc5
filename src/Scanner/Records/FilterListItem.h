// SPDX-License-Identifier: GPL-3.0-or-later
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
    FilterListItem(QString itemName, WifiDetailResultList wifiDetails, QString itemKey)
        : m_itemName(std::move(itemName))
        , m_itemKey(std::move(itemKey))
        , m_wifiDetails(std::move(wifiDetails))
    { }

    // The value exactly as the records hold it: not localised, may be empty.
    const QString &itemName() const { return m_itemName; }
    // What tells values of one group apart: the name itself, or for a network name the SSID's
    // bytes, as two names may decode to the same text.
    const QString &itemKey() const { return m_itemKey; }
    const WifiDetailResultList &wifiDetails() const { return m_wifiDetails; }

private:
    QString m_itemName;
    QString m_itemKey;
    WifiDetailResultList m_wifiDetails;
};

using FilterListItemPtr = std::shared_ptr<const FilterListItem>;
using FilterListItems = QList<FilterListItemPtr>;

} // namespace Linkpace
