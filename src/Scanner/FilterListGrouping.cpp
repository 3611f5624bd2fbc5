/*
 * Splits a record list five ways for the sidebar, one way per FilterGroup: each record goes under
 * the text of one field of its first sighting, and each distinct text becomes one FilterListItem
 * holding its records in input order. groupFilterLists walks the records once per group through
 * groupBy, which gathers the keys in first-met order before FilterNameOrder sorts the items.
 */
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
    // Vendor, and any value outside the enum, lands here, so every path returns a reference into
    // the detail.
    return detail.vendor;
}

FilterListItems groupBy(const WifiDetailResultList &records, FilterGroup group,
                        const FilterNameOrder &order)
{
    // Each key maps to its index in names and members, so records keyed A, B, A give slots 0 and 1
    // with members {r1, r3} and {r2}.
    QHash<QString, qsizetype> slots;
    QList<QString> names;
    QList<WifiDetailResultList> members;
    for (const auto &record : records) {
        const QString &key = groupKey(*record->wifiDetail(), group);
        auto slot = slots.constFind(key);
        if (slot == slots.cend()) {
            slot = slots.insert(key, names.size());
            names.append(key);
            members.emplace_back();
        }
        members[*slot].append(record);
    }
    FilterListItems items;
    items.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i)
        items.append(std::make_shared<const FilterListItem>(names[i], std::move(members[i])));
    order.sort(items);
    return items;
}

} // namespace

FilterListGroups groupFilterLists(const WifiDetailResultList &records)
{
    const FilterNameOrder order;
    FilterListGroups groups;
    for (int group = 0; group < kFilterGroupCount; ++group)
        groups[size_t(group)] = groupBy(records, FilterGroup(group), order);
    return groups;
}

} // namespace Linkpace
