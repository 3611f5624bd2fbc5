// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>

class QFontMetrics;

namespace Linkpace {

// How much taller one line of `text` is than the same line without the invisible direction
// marks that isolate outside text: the height a fallback font adds where the font in use lacks
// the marks.
int invisibleMarksExtraHeight(const QFontMetrics &metrics, const QString &text);

// A push button whose title holds text from outside, isolated by invisible direction marks
// (displayText()). A font without those marks leaves them to a fallback font, whose taller line
// would make the button taller: its height is that of the title without the marks, so the
// window's size does not depend on which fonts are installed.
class OutsideTextButton final : public QPushButton
{
    Q_OBJECT

public:
    using QPushButton::QPushButton;

    // QPushButton's minimum is this hint, so the marks are taken off once.
    QSize sizeHint() const override;

private:
    QSize withoutMarks(QSize hint) const;
};

} // namespace Linkpace
