// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ChartEntry.h"

#include <QColor>
#include <QList>

namespace Linkpace {

// Entries with a label and how a highlighted entry is drawn. Entries are kept sorted by x (a
// clock stepped back must not fold a line over itself), entries with a value that is not a finite
// number are left out, so the nearest entry to an x is a binary search.
//
// A subclass may read its entries from elsewhere (entryCount(), entryAt()) instead of holding
// them: it keeps them sorted and finite itself and widens the ranges as they come.
class ChartDataSet
{
public:
    explicit ChartDataSet(QList<ChartEntry> entries, QString label = {});
    virtual ~ChartDataSet() = default;

    // The entries the set holds; empty for a set that reads them from elsewhere.
    const QList<ChartEntry> &entries() const { return m_entries; }
    virtual qsizetype entryCount() const { return m_entries.size(); }
    virtual ChartEntry entryAt(qsizetype index) const { return m_entries[index]; }
    bool isEmpty() const { return entryCount() == 0; }
    QString label() const { return m_label; }
    // Adds one entry in x order (a live chart grows by one point at a time). The owning chart
    // draws it after notifyDataSetChanged().
    void addEntry(const ChartEntry &entry);
    // Changes whenever an entry was put anywhere but after the last one: what was made of the
    // entries up to there no longer holds.
    quint64 revision() const { return m_revision; }

    // The entry nearest to x; -1 without entries.
    qsizetype entryIndexNearestX(double x) const;
    // The first entry at or right of x; entries().size() when there is none.
    qsizetype firstIndexAtOrAfter(double x) const;

    double xMin() const { return m_xMin; }
    double xMax() const { return m_xMax; }
    double yMin() const { return m_yMin; }
    double yMax() const { return m_yMax; }

    bool isHighlightEnabled() const { return m_highlightEnabled; }
    void setHighlightEnabled(bool enabled) { m_highlightEnabled = enabled; }
    QColor highlightColor() const { return m_highlightColor; }
    void setHighlightColor(const QColor &color) { m_highlightColor = color; }
    double highlightLineWidth() const { return m_highlightLineWidth; }
    void setHighlightLineWidth(double width) { m_highlightLineWidth = width; }

protected:
    // The first entry sets the ranges, later ones widen them.
    void widenRanges(const ChartEntry &entry, bool first);

private:
    QList<ChartEntry> m_entries;
    quint64 m_revision = 0;
    QString m_label;
    double m_xMin = 0;
    double m_xMax = 0;
    double m_yMin = 0;
    double m_yMax = 0;
    bool m_highlightEnabled = true;
    QColor m_highlightColor = QColor(255, 187, 115);
    double m_highlightLineWidth = 0.5;
};

} // namespace Linkpace
