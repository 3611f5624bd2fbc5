// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartEntry.h"
#include "ChartHighlight.h"

namespace Linkpace {

QString description(const ChartEntry &entry)
{
    return QStringLiteral("ChartEntry, x: %1, y: %2").arg(entry.x).arg(entry.y);
}

QString description(const ChartHighlight &highlight)
{
    // Each arg fills the lowest-numbered placeholder left, so x, y and the data set index go to
    // %1, %2 and %3 in turn.
    return QStringLiteral("Highlight, x: %1, y: %2, dataSetIndex: %3")
        .arg(highlight.x)
        .arg(highlight.y)
        .arg(highlight.dataSetIndex);
}

} // namespace Linkpace
