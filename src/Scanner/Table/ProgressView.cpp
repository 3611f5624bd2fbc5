// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgressView.h"

#include <QPainter>

namespace Linkpace {

namespace {
QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}
} // namespace

ProgressView::Style ProgressView::Style::standard(const QPalette &palette)
{
    const QColor label = palette.color(QPalette::WindowText);
    // In member order these are the value bar at 85% opacity, the maximum bar at 50%, the track at
    // 26%, and a thickness of 10.
    return {withAlpha(label, 0.85), withAlpha(label, 0.26), withAlpha(label, 0.5), 10};
}

ProgressView::ProgressView(QWidget *parent) : QWidget(parent), m_style(Style::standard(palette()))
{ }

void ProgressView::setProgressValue(double percent)
{
    // Stored clamped, so 150 becomes 100 and -5 becomes 0; update() then schedules a repaint.
    m_progressValue = clampedPercent(percent);
    update();
}

void ProgressView::setMaxProgressValue(double percent)
{
    m_maxProgressValue = clampedPercent(percent);
    update();
}

void ProgressView::draw(QPainter &painter, const QRectF &rect, const Style &style,
                        double progressValue, double maxProgressValue)
{
    const double t = style.barThickness;
    const double y = rect.top() + rect.height() / 2;
    // Flat caps end each stroke exactly at its end point. Each stroke therefore starts half a
    // thickness in from the left and spans the width less one thickness. With a 100 px rect and t
    // = 10: start is 5 and span is 90, so a value of 50 ends at 50.
    const double start = rect.left() + t / 2;
    const double span = rect.width() - t;
    const auto stroke = [&](const QColor &color, double end) {
        painter.setPen(QPen(color, t, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(start, y), QPointF(end, y));
    };
    painter.save();
    // The strokes are drawn as track, then maximum, then value, so the value lies on top. The
    // values are clamped again because callers of the static draw may pass raw data.
    stroke(style.trackColor, rect.left() + rect.width() - t / 2);
    stroke(style.maxBarColor, start + clampedPercent(maxProgressValue) / 100 * span);
    stroke(style.barColor, start + clampedPercent(progressValue) / 100 * span);
    painter.restore();
}

void ProgressView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    draw(painter, rect(), m_style, m_progressValue, m_maxProgressValue);
}

} // namespace Linkpace
