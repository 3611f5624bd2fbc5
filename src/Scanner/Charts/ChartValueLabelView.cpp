// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartValueLabelView.h"

#include <QLabel>
#include <QPainter>

namespace Linkpace {

QLabel *ChartValueLabelView::lblValue() const
{
    return findChild<QLabel *>(QStringLiteral("lblValue"));
}

void ChartValueLabelView::setValue(const QString &value)
{
    m_value = value;
    if (QLabel *label = lblValue())
        label->setText(value);
}

void ChartValueLabelView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(Qt::lightGray), 0.5));
    painter.setBrush(QColor(65, 70, 77));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 2, 2);
}

} // namespace Linkpace
