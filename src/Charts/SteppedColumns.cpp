// SPDX-License-Identifier: GPL-3.0-or-later
#include "SteppedColumns.h"

#include "ChartDataSet.h"

#include <algorithm>
#include <cmath>

namespace Linkpace {

namespace {

// floor() without the library call, which costs more than the rest of a sample's merge.
int floorToInt(double value)
{
    // int() truncates toward zero, so a negative non-integer comes out one too high. For example,
    // -2.5 gives -2, and the comparison then subtracts 1 to give -3.
    const int whole = int(value);
    return whole - int(value < whole);
}

int roundToInt(double value)
{
    // Halves round upward: 2.5 gives 3 and -2.5 gives -2.
    return floorToInt(value + 0.5);
}

// The first reach sets top and bottom from kNone; later reaches widen them. Each reach overwrites
// leaving, so the last entry to reach a column decides it.
void reachColumn(SteppedColumns &made, int c, int row)
{
    int &top = made.top[size_t(c)];
    if (top == SteppedColumns::kNone) {
        top = made.bottom[size_t(c)] = row;
    } else {
        top = std::min(top, row);
        made.bottom[size_t(c)] = std::max(made.bottom[size_t(c)], row);
    }
    made.leaving[size_t(c)] = row;
}

} // namespace

int ColumnMapping::row(double y) const
{
    // For example, with plotBottom 200, yMin 0 and yScale 10, y 3.26 gives 167.4, which rounds to
    // 167 and is then clamped into lowestRow..highestRow.
    return std::clamp(roundToInt(plotBottom - (y - yMin) * yScale), lowestRow, highestRow);
}

void mergeSteppedColumns(const ChartDataSet &set, const ColumnMapping &mapping, int firstColumn,
                         int lastColumn, SteppedColumns &made)
{
    // Only the entries in the columns, with the one before (its step reaches in).
    const auto valueAt = [&](int column) {
        // The inverse of pixelX, taken at a column's left pixel edge.
        return mapping.xMin + (double(mapping.left + column) - mapping.plotLeft) / mapping.xScale;
    };
    const qsizetype count = set.entryCount();
    const qsizetype first =
        std::max<qsizetype>(set.firstIndexAtOrAfter(valueAt(firstColumn)) - 1, 0);
    // Exclusive end: everything to the set's end when the range reaches the last column, otherwise
    // up to the first entry in the column after lastColumn.
    const qsizetype last = lastColumn >= mapping.columns - 1
        ? count
        : set.firstIndexAtOrAfter(valueAt(lastColumn + 1));
    made.entries = std::max<qsizetype>(last - first, 0);
    if (first >= last)
        return;
    // Clamping puts entries left or right of the range on its edge columns, so a step entering
    // from outside still fills them.
    const auto column = [&](double x) {
        const double clamped = std::clamp(mapping.pixelX(x), double(mapping.left + firstColumn),
                                          double(mapping.left + lastColumn));
        return floorToInt(clamped) - mapping.left;
    };
    // Each entry's column is found once: it ends the step before it.
    ChartEntry entry = set.entryAt(first);
    int startColumn = column(entry.x);
    for (qsizetype i = first; i < last; ++i) {
        const ChartEntry next = i + 1 < count ? set.entryAt(i + 1) : entry;
        // The last included entry still reads its successor, so its step runs on to that entry's
        // column. Only the set's final entry reaches just its own column.
        const int endColumn = i + 1 < count ? column(next.x) : startColumn;
        const int row = mapping.row(entry.y);
        for (int c = startColumn; c <= endColumn; ++c)
            reachColumn(made, c, row);
        startColumn = endColumn;
        entry = next;
    }
}

// For example, with 800 columns a line needs more than 1600 entries and a span at most 3200 pixels
// wide. The negated test also rejects a NaN scale.
bool isWorthFineBuckets(qsizetype entries, double xSpan, const ColumnMapping &mapping)
{
    // Fewer entries than buckets would cost more memory than the entries and save no work.
    if (entries <= 2 * qsizetype(mapping.columns) || !(mapping.xScale > 0))
        return false;
    // A line far wider than the plot would make buckets for what is not shown.
    return xSpan * mapping.xScale <= 4.0 * mapping.columns;
}

double SteppedBucketCache::bucketWidth() const
{
    return std::ldexp(1.0, m_exponent);
}

qint64 SteppedBucketCache::bucketOf(double x) const
{
    // Floors, so negative x gets negative indices: with exponent 2, x -1 lands in bucket -1.
    return qint64(std::floor(std::ldexp(x, -m_exponent)));
}

// Grows the vector at the front or the back to cover from..to, filling new buckets with kEmpty. A
// front insert shifts every stored bucket.
void SteppedBucketCache::reach(qint64 from, qint64 to, qint16 row)
{
    if (m_buckets.empty())
        m_first = from;
    if (from < m_first) {
        m_buckets.insert(m_buckets.begin(), size_t(m_first - from), {kEmpty, kEmpty, kEmpty});
        m_first = from;
    }
    if (to - m_first >= qint64(m_buckets.size()))
        m_buckets.resize(size_t(to - m_first + 1), {kEmpty, kEmpty, kEmpty});
    for (qint64 b = from; b <= to; ++b) {
        Bucket &bucket = m_buckets[size_t(b - m_first)];
        if (bucket.top == kEmpty) {
            bucket.top = bucket.bottom = row;
        } else {
            bucket.top = std::min(bucket.top, row);
            bucket.bottom = std::max(bucket.bottom, row);
        }
        bucket.leaving = row;
    }
}

void SteppedBucketCache::merge(const ChartDataSet &set, qsizetype from)
{
    const qsizetype count = set.entryCount();
    // The last merged entry's step now reaches the first new entry.
    qsizetype i = std::max<qsizetype>(from - 1, 0);
    if (i >= count)
        return;
    ChartEntry entry = set.entryAt(i);
    qint64 start = bucketOf(entry.x);
    for (; i < count; ++i) {
        const bool hasNext = i + 1 < count;
        const ChartEntry next = hasNext ? set.entryAt(i + 1) : entry;
        const qint64 end = hasNext ? bucketOf(next.x) : start;
        // Clamped so the row fits qint16 and stays above kEmpty.
        const int row = std::clamp(m_rows.row(entry.y), -32000, 32000);
        reach(start, end, qint16(row));
        start = end;
        entry = next;
    }
    m_merged = count;
}

void SteppedBucketCache::widen(int exponent)
{
    while (m_exponent < exponent) {
        // Arithmetic shift pairs buckets 2k and 2k+1 into k, and also pairs -2 and -1 into -1.
        const qint64 first = m_first >> 1; // floors for negative indices too
        std::vector<Bucket> wider;
        if (!m_buckets.empty())
            wider.assign(size_t(((m_first + qint64(m_buckets.size()) - 1) >> 1) - first + 1),
                         {kEmpty, kEmpty, kEmpty});
        for (size_t k = 0; k < m_buckets.size(); ++k) {
            const Bucket &narrow = m_buckets[k];
            if (narrow.top == kEmpty)
                continue;
            Bucket &bucket = wider[size_t(((m_first + qint64(k)) >> 1) - first)];
            if (bucket.top == kEmpty) {
                bucket = narrow;
            } else {
                bucket.top = std::min(bucket.top, narrow.top);
                bucket.bottom = std::max(bucket.bottom, narrow.bottom);
                // k ascends, so the higher-index half's leaving ends up in the merged bucket.
                bucket.leaving = narrow.leaving; // the later half's
            }
        }
        m_buckets = std::move(wider);
        m_first = first;
        ++m_exponent;
    }
}

void SteppedBucketCache::rebuild(const ChartDataSet &set, const ColumnMapping &mapping,
                                 int exponent)
{
    m_rows = mapping;
    m_exponent = exponent;
    m_buckets.clear();
    m_first = 0;
    m_merged = 0;
    m_valid = true;
    merge(set, 0);
}

void SteppedBucketCache::update(const ChartDataSet &set, quint64 revision,
                                const ColumnMapping &mapping)
{
    // Smallest power of two at least `pixels` wide in x units. For example, pixels 0.5 and xScale
    // 0.01 need 50 units, and log2 of 50 is about 5.64, so the exponent is 6 and buckets are 64
    // units (0.64 px) wide.
    const int exponent = int(std::ceil(std::log2(m_pixels / mapping.xScale)));
    // Narrower buckets cannot be split back out of wider ones, and a set shorter than what was
    // merged means entries were removed, so both cases rebuild.
    if (!m_valid || !m_rows.sameRows(mapping) || revision != m_revision || exponent < m_exponent
        || set.entryCount() < m_merged) {
        m_revision = revision;
        rebuild(set, mapping, exponent);
        return;
    }
    widen(exponent);
    merge(set, m_merged);
}

void SteppedBucketCache::columns(const ColumnMapping &mapping, int firstColumn, int lastColumn,
                                 SteppedColumns &made) const
{
    if (m_buckets.empty())
        return;
    const double width = bucketWidth();
    const auto valueAt = [&](int column) {
        return mapping.xMin + (double(mapping.left + column) - mapping.plotLeft) / mapping.xScale;
    };
    // Every bucket whose middle may fall in the columns.
    const qint64 from = std::max(bucketOf(valueAt(firstColumn)) - 1, m_first);
    const qint64 to =
        std::min(bucketOf(valueAt(lastColumn + 1)) + 1, m_first + qint64(m_buckets.size()) - 1);
    for (qint64 b = from; b <= to; ++b) {
        const Bucket &bucket = m_buckets[size_t(b - m_first)];
        if (bucket.top == kEmpty)
            continue;
        const int c = floorToInt(mapping.pixelX((double(b) + 0.5) * width)) - mapping.left;
        if (c < firstColumn || c > lastColumn)
            continue;
        int &top = made.top[size_t(c)];
        if (top == SteppedColumns::kNone) {
            top = bucket.top;
            made.bottom[size_t(c)] = bucket.bottom;
        } else {
            top = std::min(top, int(bucket.top));
            made.bottom[size_t(c)] = std::max(made.bottom[size_t(c)], int(bucket.bottom));
        }
        // Buckets run in ascending order, so the rightmost bucket in a column sets leaving.
        made.leaving[size_t(c)] = bucket.leaving;
    }
}

} // namespace Linkpace
