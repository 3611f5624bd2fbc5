// SPDX-License-Identifier: GPL-3.0-or-later
#include "FilterListGrouping.h"

#include "FilterNameOrder.h"

#include <QHash>

namespace Linkpace {

namespace {

const QString &groupKey(const WifiDetail &detail, FilterGroup group)
{
    switch (group) {
    case FilterGroup::NetworkName:
        return detail.ssid;
    case FilterGroup::Mode:
        return detail.strModes;
    case FilterGroup::ChannelWidth:
        return detail.strBandWidth;
    case FilterGroup::Security:
        return detail.strSecurity;
    case FilterGroup::Vendor:
        break;
    }
    return detail.vendor;
}

// Names go by their bytes: two SSIDs that differ only in bytes UTF-8 cannot decode show alike
// but are two networks. Latin-1 maps each byte to one character, so the key keeps them all; a
// name without bytes (hidden, or made without them) goes by its text, behind a character no
// byte maps to.
QString nameKey(const WifiDetail &detail)
{
    if (!detail.ssidData.isEmpty())
        return QString::fromLatin1(detail.ssidData);
    return u'\uFFFF' + detail.ssid;
}

// One group's distinct keys, in the order first met, and each record's key among them.
struct Keys
{
    QHash<QString, qsizetype> slotOf;
    QList<QString> names; // the first record's text
    QList<QString> itemKeys;
    QList<qsizetype> counts;
    std::vector<qsizetype> slotOfRecord;
};

FilterListItems itemsOf(const Keys &keys, const WifiDetailResultList &records,
                        const FilterNameOrder &order)
{
    QList<WifiDetailResultList> members(keys.names.size());
    for (qsizetype slot = 0; slot < members.size(); ++slot)
        members[slot].reserve(keys.counts[slot]);
    for (qsizetype i = 0; i < records.size(); ++i)
        members[keys.slotOfRecord[size_t(i)]].append(records[i]);
    FilterListItems items;
    items.reserve(keys.names.size());
    for (qsizetype slot = 0; slot < members.size(); ++slot)
        items.append(std::make_shared<const FilterListItem>(
            keys.names[slot], std::move(members[slot]), keys.itemKeys[slot]));
    order.sort(items);
    return items;
}

} // namespace

FilterListGroups groupFilterLists(const WifiDetailResultList &records)
{
    // One walk over the records for all five groups, so each first sighting is fetched once.
    std::array<Keys, kFilterGroupCount> keys;
    for (Keys &group : keys) {
        group.slotOf.reserve(records.size()); // only bucket offsets until keys arrive
        group.slotOfRecord.resize(size_t(records.size()));
    }
    for (qsizetype i = 0; i < records.size(); ++i) {
        const WifiDetail &detail = *records[i]->wifiDetail();
        for (int group = 0; group < kFilterGroupCount; ++group) {
            Keys &found = keys[size_t(group)];
            const QString &name = groupKey(detail, FilterGroup(group));
            const QString key =
                FilterGroup(group) == FilterGroup::NetworkName ? nameKey(detail) : name;
            auto slot = found.slotOf.constFind(key);
            if (slot == found.slotOf.cend()) {
                slot = found.slotOf.insert(key, found.names.size());
                found.names.append(name);
                found.itemKeys.append(key);
                found.counts.append(0);
            }
            found.slotOfRecord[size_t(i)] = *slot;
            ++found.counts[*slot];
        }
    }

    const FilterNameOrder order;
    FilterListGroups groups;
    for (int group = 0; group < kFilterGroupCount; ++group)
        groups[size_t(group)] = itemsOf(keys[size_t(group)], records, order);
    return groups;
}

} // namespace Linkpace
