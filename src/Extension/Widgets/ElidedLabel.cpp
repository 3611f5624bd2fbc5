#include "ElidedLabel.h"

#include <QPainter>
#include <QStyle>

namespace Linkpace {

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int inset = margin();
    const QRect area = contentsRect().adjusted(inset, inset, -inset, -inset);
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(), shown, foregroundRole());
}

} // namespace Linkpace
