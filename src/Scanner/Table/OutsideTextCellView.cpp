// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutsideTextCellView.h"

#include "Basics/OutsideText.h"

namespace Linkpace {

// The locale is ignored. The value is turned into a string and passed through
// Linkpace::displayText before it is shown.
QString OutsideTextCellView::displayText(const QVariant &value, const QLocale &) const
{
    return Linkpace::displayText(value.toString());
}

} // namespace Linkpace
