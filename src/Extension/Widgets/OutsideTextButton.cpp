/*
 * Shrinks both of the button's size hints by any extra height that the Unicode isolate marks in
 * its text add to the measured line.
 */
#include "OutsideTextButton.h"

namespace Linkpace {

QSize OutsideTextButton::withoutMarks(QSize hint) const
{
    QString bare = text();
    bare.remove(QChar(0x2068)).remove(QChar(0x2069));
    // A text made only of marks is measured against one space, which gives the height of a plain
    // line.
    if (bare.isEmpty())
        bare = QStringLiteral(" ");
    const int marked = fontMetrics().size(Qt::TextShowMnemonic, text()).height();
    const int plain = fontMetrics().size(Qt::TextShowMnemonic, bare).height();
    // The hint only ever shrinks: when the bare text is at least as tall, the hint stays as it is.
    if (marked > plain)
        hint.rheight() -= marked - plain;
    return hint;
}

QSize OutsideTextButton::sizeHint() const
{
    return withoutMarks(QPushButton::sizeHint());
}

QSize OutsideTextButton::minimumSizeHint() const
{
    return withoutMarks(QPushButton::minimumSizeHint());
}

} // namespace Linkpace
