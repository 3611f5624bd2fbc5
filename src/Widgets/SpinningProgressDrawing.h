// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace Linkpace::SpinningProgressDrawing {

// What the spinning indicator draws, as plain functions of its size, values and time. Both the
// fins and the pie scale with the smaller side and sit around the real centre, so a non-square
// indicator stays round.

struct Fin
{
    QSizeF size; // 0.095 × 0.3 of the smaller side
    // The point the fin turns around, in units of its own size (y up): below its foot, so the fin
    // stands off the centre.
    QPointF anchorPoint;
    QPointF position; // the indicator's centre, where the anchor point lies
    qreal cornerRadius; // half the fin's width

    // The fin standing straight up from the centre, relative to the centre (y down).
    QRectF rect() const;
};

Fin fin(const QSizeF &bounds);

struct Pie
{
    QPointF centre;
    qreal lineWidth; // of the outline
    qreal outlineRadius;
    qreal innerRadius; // of the filled wedge
};

Pie pie(const QSizeF &bounds);

// The wedge's sweep in degrees, clockwise from twelve o'clock: at most a full turn; absent when
// nothing is filled (no value, or a maximum that is not a positive finite number).
std::optional<qreal> pieSweep(double value, double maxValue);

// The fin lit after `position`, wrapping around; absent without fins.
std::optional<int> nextFinPosition(int position, int numFins);

// A fin's opacity `msSinceLit` after it was lit: 1 at first, back to `fadeDownOpacity` after a
// quarter of a second.
qreal finOpacity(qint64 msSinceLit, qreal fadeDownOpacity);

} // namespace Linkpace::SpinningProgressDrawing
