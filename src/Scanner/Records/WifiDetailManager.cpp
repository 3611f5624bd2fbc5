// SPDX-License-Identifier: GPL-3.0-or-later
#include "WifiDetailManager.h"

#include "Platform/Console.h"
#include "Platform/Settings.h"

namespace Linkpace {

QList<WifiDetailItem> WifiDetailManager::defaultItems()
{
    using T = WifiDetailType;
    QList<WifiDetailItem> items;
    // This order is not the enum's: annotations come before bssid, and the four signal figures
    // come before noise and SNR. Each description type is derived with descriptionTypeOf, so it
    // always shares the column's raw text.
    for (T type : {T::ssid, T::annotations, T::bssid, T::vendor, T::channel, T::channelWidth,
                   T::signal, T::signalMax, T::signalMin, T::signalAvg, T::noiseLevel, T::snr,
                   T::band, T::mode, T::maxRate, T::security, T::countryCode})
        items.append({type, descriptionTypeOf(type), true});
    return items;
}

QList<WifiDetailItem> WifiDetailManager::loadItems(UserDefaults &defaults)
{
    // A list that decoded to at least one item is returned unchanged, repeats and order included.
    QList<WifiDetailItem> items = Settings::of(defaults).wifiDetails<WifiDetailItem>();
    if (!items.isEmpty())
        return items;
    // An empty stored list is no damage; anything else that reads as no items is.
    const QVariant stored = Settings::of(defaults).storedWifiDetails();
    const auto array = UserDefaults::array(stored);
    // Nothing stored gives an invalid value, and a stored empty array is taken as intended, so
    // neither is set aside. A stored value of any other kind, or an array whose items did not
    // decode, is kept under the damaged key and reported.
    if (stored.isValid() && !(array && array->isEmpty())) {
        Settings::of(defaults).setWifiDetailsDamaged(stored);
        Console::print(QStringLiteral("The column settings could not be read; they are kept as "
                                      "\"%1\" and the default columns are shown.")
                           .arg(Settings::wifiDetailsDamagedKey()));
    }
    items = defaultItems();
    // The default is written back, so the next load finds a stored list and takes the first
    // branch.
    Settings::of(defaults).setWifiDetails(items);
    return items;
}

QList<WifiDetailItem> WifiDetailManager::loadItems()
{
    return loadItems(UserDefaults::standard());
}

void WifiDetailManager::updateItem(const WifiDetailItem &item, UserDefaults &defaults)
{
    // Reads the stored list afresh each time. find_if takes the first match by detailType, so a
    // repeat later in the list is left as it is.
    QList<WifiDetailItem> items = Settings::of(defaults).wifiDetails<WifiDetailItem>();
    const auto stored = std::find_if(items.begin(), items.end(), [&](const WifiDetailItem &each) {
        return each.detailType == item.detailType;
    });
    // No stored list reads as empty, so this returns without writing: updateItem never creates a
    // list.
    if (stored == items.end())
        return;
    *stored = item;
    Settings::of(defaults).setWifiDetails(items);
}

void WifiDetailManager::updateItem(const WifiDetailItem &item)
{
    updateItem(item, UserDefaults::standard());
}

} // namespace Linkpace
