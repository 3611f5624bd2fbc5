// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpinningProgressIndicator.h"

#include "SpinningProgressDrawing.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace Linkpace {

namespace {
constexpr int kDefaultFins = 12;
constexpr auto kStep = std::chrono::milliseconds(80); // a turn a second with 12 fins
} // namespace

// m_finLitAt holds, for each fin, the m_clock time at which it was last lit; -1 means it was never
// lit, so that fin shows fadeDownOpacity.
SpinningProgressIndicator::SpinningProgressIndicator(QWidget *parent)
    : QWidget(parent), m_finLitAt(kDefaultFins, -1)
{
    m_clock.start();
    m_animationTimer.setInterval(kStep);
    // The fade is worked out at paint time, and repaints come with each tick. With fadeDownOpacity
    // 0.2, a fin shows 0.744 at 80 ms, 0.488 at 160 ms, 0.232 at 240 ms, then 0.2.
    connect(&m_animationTimer, &QTimer::timeout, this, &SpinningProgressIndicator::advancePosition);
}

void SpinningProgressIndicator::startAnimation()
{
    m_isRunning = true;
    // The timer runs whether or not the indicator is determinate; in pie mode the fins keep
    // advancing but are not drawn.
    m_animationTimer.start();
    update();
}

void SpinningProgressIndicator::stopAnimation()
{
    m_isRunning = false;
    m_animationTimer.stop();
    update();
}

void SpinningProgressIndicator::setDeterminate(bool determinate)
{
    m_isDeterminate = determinate;
    update();
}

void SpinningProgressIndicator::setMaxValue(double maxValue)
{
    m_maxValue = maxValue;
    update();
}

void SpinningProgressIndicator::setDoubleValue(double value)
{
    m_doubleValue = value;
    update();
}

void SpinningProgressIndicator::setForeColor(const std::optional<QColor> &colour)
{
    m_foreColor = colour;
    update();
}

void SpinningProgressIndicator::setFadeDownOpacity(qreal opacity)
{
    m_fadeDownOpacity = std::clamp<qreal>(opacity, 0, 1);
    update();
}

void SpinningProgressIndicator::setNumFins(int count)
{
    // Every lit time is reset. A negative count gives zero fins, which paintEvent skips and
    // nextFinPosition refuses.
    m_finLitAt = QList<qint64>(std::max(count, 0), -1);
    // The position is reset so that it indexes the new, possibly shorter, list.
    m_fposition = 0;
    update();
}

qreal SpinningProgressIndicator::finOpacity(int fin) const
{
    // value() with a default turns an index outside the list into "never lit".
    const qint64 litAt = m_finLitAt.value(fin, -1);
    if (litAt < 0)
        return m_fadeDownOpacity;
    return SpinningProgressDrawing::finOpacity(m_clock.elapsed() - litAt, m_fadeDownOpacity);
}

void SpinningProgressIndicator::advancePosition()
{
    const auto next = SpinningProgressDrawing::nextFinPosition(m_fposition, numFins());
    if (!next)
        return;
    m_fposition = *next;
    // nextFinPosition keeps the position in [0, numFins), so the index stays within the list.
    m_finLitAt[m_fposition] = m_clock.elapsed();
    update();
}

QColor SpinningProgressIndicator::colour() const
{
    // Without a colour of its own, the indicator follows the palette's WindowText whenever the
    // palette changes.
    return m_foreColor.value_or(palette().color(QPalette::WindowText));
}

void SpinningProgressIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF bounds = size();
    if (!m_isDeterminate) {
        // Fins show only while they turn, as a stopped busy indicator shows nothing.
        if (!m_isRunning || numFins() == 0)
            return;
        const auto fin = SpinningProgressDrawing::fin(bounds);
        painter.translate(fin.position);
        painter.setPen(Qt::NoPen);
        for (int index = 0; index < numFins(); ++index) {
            painter.save();
            // The painter's origin is at the centre, so each fin is turned about it by 360/n
            // degrees: 30° apart with 12 fins.
            painter.rotate(360.0 * index / numFins());
            QColor shade = colour();
            // The fin's opacity multiplies the colour's own alpha, so a translucent foreground
            // colour stays translucent.
            shade.setAlphaF(shade.alphaF() * finOpacity(index));
            painter.setBrush(shade);
            painter.drawRoundedRect(fin.rect(), fin.cornerRadius, fin.cornerRadius);
            painter.restore();
        }
        return;
    }

    const auto pie = SpinningProgressDrawing::pie(bounds);
    // At zero size the side m is 0, so lineWidth is 1 and outlineRadius is -1/2.1; nothing is
    // drawn.
    if (pie.outlineRadius <= 0)
        return;
    painter.setPen(QPen(colour(), pie.lineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(pie.centre, pie.outlineRadius, pie.outlineRadius);
    const auto sweep = SpinningProgressDrawing::pieSweep(m_doubleValue, m_maxValue);
    // The outline ring is drawn even without a value; the wedge is drawn only when there is a
    // sweep and room inside the ring.
    if (!sweep || pie.innerRadius <= 0)
        return;
    const QRectF inner(pie.centre.x() - pie.innerRadius, pie.centre.y() - pie.innerRadius,
                       2 * pie.innerRadius, 2 * pie.innerRadius);
    QPainterPath wedge(pie.centre);
    // Qt counts angles counter-clockwise from three o'clock, so a start of 90 is twelve o'clock
    // and a negative sweep turns clockwise. Value 25 of 100 gives a 90° sweep that ends at three
    // o'clock.
    wedge.arcTo(inner, 90, -*sweep); // clockwise from twelve o'clock
    wedge.closeSubpath();
    painter.fillPath(wedge, colour());
}

} // namespace Linkpace
