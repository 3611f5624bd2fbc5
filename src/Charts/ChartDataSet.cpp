// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartDataSet.h"

#include <algorithm>
#include <cmath>

namespace Linkpace {

ChartDataSet::ChartDataSet(QList<ChartEntry> entries, QString label)
    : m_entries(std::move(entries)), m_label(std::move(label))
{
    m_entries.removeIf(
        [](const ChartEntry &entry) { return !std::isfinite(entry.x) || !std::isfinite(entry.y); });
    const auto byX = [](const ChartEntry &a, const ChartEntry &b) { return a.x < b.x; };
    // Only a list that is out of order is sorted. The stable sort keeps entries of equal x in
    // their given order, so a later sample stays after an earlier one.
    if (!std::is_sorted(m_entries.cbegin(), m_entries.cend(), byX))
        std::stable_sort(m_entries.begin(), m_entries.end(), byX);
    // An empty set returns here with all four ranges left at 0.
    if (m_entries.isEmpty())
        return;
    for (const ChartEntry &entry : std::as_const(m_entries))
        widenRanges(entry, &entry == &m_entries.front());
}

void ChartDataSet::addEntry(const ChartEntry &entry)
{
    if (!std::isfinite(entry.x) || !std::isfinite(entry.y))
        return;
    // Taken before the insert: for an empty set, this entry seeds the ranges instead of widening
    // them.
    const bool first = m_entries.isEmpty();
    // After every entry of the same x, as a later sample.
    const auto at =
        std::upper_bound(m_entries.cbegin(), m_entries.cend(), entry.x,
                         [](double value, const ChartEntry &each) { return value < each.x; });
    // Appending the entry, even after entries of equal x, leaves the revision alone. Inserting it
    // before any existing entry changes it.
    if (at != m_entries.cend())
        ++m_revision;
    m_entries.insert(at - m_entries.cbegin(), entry);
    widenRanges(entry, first);
}

void ChartDataSet::widenRanges(const ChartEntry &entry, bool first)
{
    if (first) {
        m_xMin = m_xMax = entry.x;
        m_yMin = m_yMax = entry.y;
    }
    m_xMin = std::min(m_xMin, entry.x);
    m_xMax = std::max(m_xMax, entry.x);
    m_yMin = std::min(m_yMin, entry.y);
    m_yMax = std::max(m_yMax, entry.y);
}

qsizetype ChartDataSet::firstIndexAtOrAfter(double x) const
{
    qsizetype low = 0;
    qsizetype high = entryCount();
    // A lower bound: low ends at the first index whose x is not below the given x, or at the
    // count.
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        if (entryAt(middle).x < x)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

qsizetype ChartDataSet::entryIndexNearestX(double x) const
{
    const qsizetype count = entryCount();
    if (count == 0)
        return -1;
    const qsizetype after = firstIndexAtOrAfter(x);
    // With entries at x 1 and 3, an x of 5 gives after 2, the count, so index 1. An x of 2 gives
    // after 1 and equal distances, so index 0.
    if (after == count)
        return after - 1;
    if (after == 0)
        return 0;
    // Ties go left: the sample that was current at x.
    return x - entryAt(after - 1).x <= entryAt(after).x - x ? after - 1 : after;
}

} // namespace Linkpace
