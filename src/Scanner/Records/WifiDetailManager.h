// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WifiDetailItem.h"

#include <QList>

namespace Linkpace {

class UserDefaults;

// The network table's column settings (Settings::wifiDetails): loaded (with the default list
// written the first time) and changed one item at a time, each change stored at once (whoever
// shows the columns hears Settings::wifiDetailsChanged). Main thread only.
class WifiDetailManager final
{
public:
    // The stored list as it is (order, length, repeats); the default when nothing is stored. A
    // value that does not decode is kept aside (Settings::wifiDetailsDamaged), said once on the
    // console, and replaced by the default.
    static QList<WifiDetailItem> loadItems(UserDefaults &defaults);
    static QList<WifiDetailItem> loadItems();

    // Replaces the first stored item of the same detailType and stores the list; nothing when no
    // list is stored or the type is not in it.
    static void updateItem(const WifiDetailItem &item, UserDefaults &defaults);
    static void updateItem(const WifiDetailItem &item);

    // All 17 shown, the signal figures before noise and SNR.
    static QList<WifiDetailItem> defaultItems();

    WifiDetailManager() = delete;
};

} // namespace Linkpace
