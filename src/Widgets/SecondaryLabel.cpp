// SPDX-License-Identifier: GPL-3.0-or-later
#include "SecondaryLabel.h"

#include "Basics/Color.h"

#include <QPainter>
#include <QStyle>

namespace Linkpace {

void SecondaryLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QPalette colours = palette();
    // setColor without a colour group sets every group, so a disabled label is also drawn in the
    // muted colour instead of the usual disabled one.
    colours.setColor(QPalette::WindowText, Color::secondaryText(palette()));
    style()->drawItemText(&painter, contentsRect(),
                          int(QStyle::visualAlignment(layoutDirection(), alignment())), colours,
                          isEnabled(), text(), QPalette::WindowText);
}

} // namespace Linkpace
