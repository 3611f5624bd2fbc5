// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ChartEntry.h"

#include <QtGlobal>

#include <climits>
#include <vector>

namespace Linkpace {

class ChartDataSet;

// A stepped line merged into pixel columns: per column the highest and lowest row the line
// reaches there (rows grow downward) and the row at which it leaves the column. kNone where the
// line does not reach.
struct SteppedColumns
{
    static constexpr int kNone = INT_MIN;
    std::vector<int> top;
    std::vector<int> bottom;
    std::vector<int> leaving;
    qsizetype entries = 0; // on screen
};

// How a chart maps values to pixels, as the stepped lines need it.
struct ColumnMapping
{
    int left = 0; // the first column's pixel x
    int columns = 0; // how many
    double plotLeft = 0; // the pixel x of xMin
    double xMin = 0;
    double xScale = 1; // pixels a unit
    double plotBottom = 0; // the pixel y of yMin
    double yMin = 0;
    double yScale = 1;
    int lowestRow = INT_MIN / 2; // rows are kept inside these (off the plot is off the plot)
    int highestRow = INT_MAX / 2;

    double pixelX(double x) const { return plotLeft + (x - xMin) * xScale; }
    int row(double y) const;
    // Whether rows come out the same.
    bool sameRows(const ColumnMapping &other) const
    {
        return plotBottom == other.plotBottom && yMin == other.yMin && yScale == other.yScale
            && lowestRow == other.lowestRow && highestRow == other.highestRow;
    }
};

// A stepped line merged once into buckets of a power-of-two width in x, at least `pixels` wide
// and under twice that, each holding what the line does there (as SteppedColumns does per
// column). A new entry updates the buckets it reaches; when the x range grows so far that the
// buckets get narrower than `pixels`, pairs of buckets merge into one of twice the width, which
// is exactly what merging the entries afresh into the wider buckets gives. So the entries are
// read once, however long the line has been growing. Rebuilt from the entries when the rows
// change (the value axis or the plot's height), when the buckets would have to get narrower, or
// when entries were put before those merged.
class SteppedBucketCache
{
public:
    struct Bucket
    {
        qint16 top;
        qint16 bottom;
        qint16 leaving;
        friend bool operator==(const Bucket &, const Bucket &) = default;
    };
    static constexpr qint16 kEmpty = INT16_MIN;

    explicit SteppedBucketCache(double pixels) : m_pixels(pixels) { }

    // Merges the set's entries not yet merged (all of them after a change that asks for it).
    // `revision` changes whenever entries were put anywhere but after the last one.
    void update(const ChartDataSet &set, quint64 revision, const ColumnMapping &mapping);
    // Merges the buckets whose middle falls in the columns first...last into `columns` (which
    // holds kNone there or what was merged before).
    void columns(const ColumnMapping &mapping, int first, int last, SteppedColumns &columns) const;

    // The buckets: the first one's index, their width (2 to the exponent) and rows.
    int exponent() const { return m_exponent; }
    qint64 firstBucket() const { return m_first; }
    const std::vector<Bucket> &buckets() const { return m_buckets; }
    double bucketWidth() const;

private:
    void rebuild(const ChartDataSet &set, const ColumnMapping &mapping, int exponent);
    void widen(int exponent);
    void merge(const ChartDataSet &set, qsizetype from);
    qint64 bucketOf(double x) const;
    void reach(qint64 from, qint64 to, qint16 row);

    double m_pixels;
    ColumnMapping m_rows; // the rows' mapping the buckets were made for (y only)
    quint64 m_revision = 0;
    int m_exponent = 0;
    qint64 m_first = 0;
    std::vector<Bucket> m_buckets;
    qsizetype m_merged = 0;
    bool m_valid = false;
};

// Whether a line of this many entries over this x span is worth buckets of half a pixel.
bool isWorthFineBuckets(qsizetype entries, double xSpan, const ColumnMapping &mapping);

// The columns first...last of the set's stepped line, merged afresh from its entries there (and
// the one before, whose step reaches in) into `columns` (which holds kNone there).
void mergeSteppedColumns(const ChartDataSet &set, const ColumnMapping &mapping, int first, int last,
                         SteppedColumns &columns);

} // namespace Linkpace
