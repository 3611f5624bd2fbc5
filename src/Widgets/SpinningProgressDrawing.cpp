// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpinningProgressDrawing.h"

#include <algorithm>
#include <cmath>

namespace Linkpace::SpinningProgressDrawing {

namespace {
constexpr qreal kFadeMs = 250;

qreal smallerSide(const QSizeF &bounds)
{
    return std::min(bounds.width(), bounds.height());
}

QPointF centreOf(const QSizeF &bounds)
{
    return {bounds.width() * 0.5, bounds.height() * 0.5};
}
} // namespace

QRectF Fin::rect() const
{
    // The anchor lies anchorPoint.y() fin heights below the foot (y up), so the foot is that far
    // above the centre.
    const qreal foot = -anchorPoint.y() * size.height();
    return {-anchorPoint.x() * size.width(), -(foot + size.height()), size.width(), size.height()};
}

Fin fin(const QSizeF &bounds)
{
    const qreal m = smallerSide(bounds);
    if (m <= 0)
        return {QSizeF(0, 0), QPointF(0.5, 0), centreOf(bounds), 0};
    const QSizeF size(0.095 * m, 0.3 * m);
    return {size, QPointF(0.5, -0.9 * (m - 0.3 * m) / m), centreOf(bounds), size.width() / 2};
}

Pie pie(const QSizeF &bounds)
{
    const qreal m = std::max<qreal>(smallerSide(bounds), 0);
    const qreal lineWidth = 0.01 * m + 1;
    const qreal outline = (m - lineWidth) / 2.1;
    return {centreOf(bounds), lineWidth, outline, outline - 2 * lineWidth};
}

std::optional<qreal> pieSweep(double value, double maxValue)
{
    if (!std::isfinite(maxValue) || maxValue <= 0 || !(value > 0))
        return std::nullopt;
    // An infinite value is a full pie.
    return std::min(value / maxValue, 1.0) * 360.0;
}

std::optional<int> nextFinPosition(int position, int numFins)
{
    if (numFins <= 0)
        return std::nullopt;
    // A position from before the fins were fewer still lands on one of them.
    return ((position + 1) % numFins + numFins) % numFins;
}

qreal finOpacity(qint64 msSinceLit, qreal fadeDownOpacity)
{
    const qreal left = std::clamp<qreal>(1 - qreal(msSinceLit) / kFadeMs, 0, 1);
    return fadeDownOpacity + (1 - fadeDownOpacity) * left;
}

} // namespace Linkpace::SpinningProgressDrawing
