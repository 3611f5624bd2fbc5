// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutsideTextButton.h"

#include <QFontMetrics>

#include <algorithm>

namespace Linkpace {

int invisibleMarksExtraHeight(const QFontMetrics &metrics, const QString &text)
{
    QString bare = text;
    // These are the Unicode isolate marks, first strong isolate and pop directional isolate, which
    // displayText() wraps around outside text.
    bare.remove(QChar(0x2068)).remove(QChar(0x2069));
    // A title made only of marks would measure as nothing; a space gives a one-line height to
    // compare against.
    if (bare.isEmpty())
        bare = QStringLiteral(" ");
    const int marked = metrics.size(Qt::TextShowMnemonic, text).height();
    const int plain = metrics.size(Qt::TextShowMnemonic, bare).height();
    // Clamped at zero, so a text without marks, or with marks the font already has, changes
    // nothing.
    return std::max(0, marked - plain);
}

QSize OutsideTextButton::withoutMarks(QSize hint) const
{
    hint.rheight() -= invisibleMarksExtraHeight(fontMetrics(), text());
    return hint;
}

QSize OutsideTextButton::sizeHint() const
{
    return withoutMarks(QPushButton::sizeHint());
}

} // namespace Linkpace
