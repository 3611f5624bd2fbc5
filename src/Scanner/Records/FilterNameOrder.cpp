// SPDX-License-Identifier: GPL-3.0-or-later
#include "FilterNameOrder.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace Linkpace {

namespace {

// Qt collates the C locale by code units only, so an English collator stands in there; any other
// locale is used as it is.
QLocale collationLocale()
{
    const QLocale current;
    return current.language() == QLocale::C ? QLocale(QLocale::English) : current;
}

// UTF-16 in code point order: surrogates (characters past U+FFFF) sort after U+E000...U+FFFF.
int codePointOrder(char16_t unit)
{
    // Moves U+E000...U+FFFF down by 0x800 (to 0xD800...0xF7FF) and surrogates up by 0x2000 (to
    // 0xF800...0xFFFF), so a lead surrogate such as 0xD83D maps to 0xF83D, above U+FFFD at 0xF7FD.
    // Units below 0xD800 keep their value.
    if (unit >= 0xe000)
        return unit - 0x800;
    if (unit >= 0xd800)
        return unit + 0x2000;
    return unit;
}

int compareCodePoints(QStringView a, QStringView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (a[i] != b[i])
            return codePointOrder(a[i].unicode()) - codePointOrder(b[i].unicode());
    }
    // With no differing unit in the shared prefix, the shorter name comes first and equal names
    // give 0.
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

} // namespace

FilterNameOrder::FilterNameOrder() : m_collator(collationLocale())
{
    // Together with numeric mode this makes "Home" and "home" collate alike and puts "a9" before
    // "a10".
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    m_collator.setNumericMode(true);
}

void FilterNameOrder::sort(FilterListItems &items) const
{
    // One collation key per name, compared as bytes: far cheaper than collating pairs.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(items.size()));
    for (const FilterListItemPtr &item : std::as_const(items))
        keys.push_back(m_collator.sortKey(item->itemName()));
    // Indexes are sorted rather than the items, so each key stays tied to its item by position;
    // the order is applied afterwards.
    std::vector<qsizetype> order(size_t(items.size()));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const int collated = keys[size_t(a)].compare(keys[size_t(b)]);
        if (collated != 0)
            return collated < 0;
        const int byCodePoints = compareCodePoints(items[a]->itemName(), items[b]->itemName());
        if (byCodePoints != 0)
            return byCodePoints < 0;
        // The last tie-break gives names that are equal by code points a fixed order by item key,
        // so the order does not depend on the input order.
        return items[a]->itemKey() < items[b]->itemKey(); // names whose bytes differ
    });
    FilterListItems sorted;
    sorted.reserve(items.size());
    for (qsizetype index : order)
        sorted.append(items[index]);
    // The list is replaced in one step, only after the sort has finished.
    items = std::move(sorted);
}

} // namespace Linkpace
