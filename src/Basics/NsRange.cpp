// SPDX-License-Identifier: GPL-3.0-or-later
#include "NsRange.h"

#include <QList>
#include <QTextBoundaryFinder>

namespace Linkpace {

std::optional<NSRange> nsRange(QStringView text, qsizetype from, qsizetype to)
{
    if (from < 0 || to < from)
        return std::nullopt;
    // Code-unit offset of each character boundary, the end of the text included.
    QList<qsizetype> boundaries {0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    while (finder.toNextBoundary() > 0)
        boundaries.append(finder.position());
    if (to >= boundaries.size())
        return std::nullopt;
    return NSRange {boundaries[from], boundaries[to] - boundaries[from]};
}

} // namespace Linkpace
