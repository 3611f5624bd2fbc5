// SPDX-License-Identifier: GPL-3.0-or-later
#include "ElidedLabel.h"

#include "OutsideTextButton.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace Linkpace {

QRect ElidedLabel::textArea() const
{
    const int inset = margin();
    return contentsRect().adjusted(inset, inset, -inset, -inset);
}

QString ElidedLabel::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, textArea().width());
}

bool ElidedLabel::event(QEvent *event)
{
    // A tooltip of the layout's own stays; otherwise a cut text is shown whole. Tooltips read
    // markup: the text goes in escaped.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        const QString shown = shownText();
        if (shown != text()) {
            QToolTip::showText(
                static_cast<QHelpEvent *>(event)->globalPos(),
                QStringLiteral("<p>") + text().toHtmlEscaped() + QStringLiteral("</p>"), this);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QLabel::event(event);
}

QSize ElidedLabel::sizeHint() const
{
    QSize hint = QLabel::sizeHint();
    hint.rheight() -= invisibleMarksExtraHeight(fontMetrics(), text());
    return hint;
}

QSize ElidedLabel::minimumSizeHint() const
{
    QSize hint = QLabel::minimumSizeHint();
    hint.rheight() -= invisibleMarksExtraHeight(fontMetrics(), text());
    return hint;
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    // Placed by the font in use: a line laid out by the style would grow and move down where a
    // fallback font with other metrics draws an invisible mark.
    const QRect area = textArea();
    const QFontMetrics metrics = fontMetrics();
    const QString shown = shownText();
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    int baseline = area.top() + (area.height() - metrics.height()) / 2 + metrics.ascent();
    if (align & Qt::AlignTop)
        baseline = area.top() + metrics.ascent();
    else if (align & Qt::AlignBottom)
        baseline = area.bottom() + 1 - metrics.descent();
    const int advance = metrics.horizontalAdvance(shown);
    int left = area.left();
    if (align & Qt::AlignRight)
        left = area.right() + 1 - advance;
    else if (align & Qt::AlignHCenter)
        left = area.left() + (area.width() - advance) / 2;
    QPainter painter(this);
    painter.setPen(isEnabled() ? palette().color(foregroundRole())
                               : palette().color(QPalette::Disabled, foregroundRole()));
    painter.drawText(QPoint(left, baseline), shown);
}

} // namespace Linkpace
