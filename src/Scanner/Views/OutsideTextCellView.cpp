/*
 * Shows a cell's value as a string passed through Linkpace::displayText; the locale the view
 * offers is not used.
 */
#include "OutsideTextCellView.h"

#include "Extension/OutsideText.h"

namespace Linkpace {

QString OutsideTextCellView::displayText(const QVariant &value, const QLocale &) const
{
    return Linkpace::displayText(value.toString());
}

} // namespace Linkpace
