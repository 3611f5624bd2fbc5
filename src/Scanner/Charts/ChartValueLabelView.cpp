// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartValueLabelView.h"
#include "ui_ChartValueLabelView.h"

#include <QPainter>

namespace Linkpace {

ChartValueLabelView::ChartValueLabelView(QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::ChartValueLabelView>())
{
    // `setupUi` creates `lblValue`. Both the `lblValue()` accessor and `setValue` rely on it
    // having run here.
    m_ui->setupUi(this);
}

ChartValueLabelView::~ChartValueLabelView() = default;

QLabel *ChartValueLabelView::lblValue() const
{
    return m_ui->lblValue;
}

void ChartValueLabelView::setValue(const QString &value)
{
    // The string is kept as given, so `value()` returns it even if the label's text is later
    // changed through `lblValue()`.
    m_value = value;
    m_ui->lblValue->setText(value);
}

void ChartValueLabelView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(Qt::lightGray), 0.5));
    painter.setBrush(QColor(65, 70, 77));
    // The rectangle is inset by a quarter pixel, half the 0.5 pen, so the outline stays inside the
    // widget and is not clipped. The corners have a radius of 2.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 2, 2);
}

} // namespace Linkpace
