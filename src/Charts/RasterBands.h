// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRect>

class QColor;
class QLineF;
class QPainter;
class QPainterPath;
class QPen;

namespace Linkpace {

class SettledPixels;

// Drawing in bands of a few dozen pixel rows. Qt's raster engine hands any fill of about 100 rows
// or more to its thread pool and waits for it; for the many small shapes of a chart that hand-off
// costs some 0.1 ms a shape, far more than the drawing (1,000 tall bars: ~100 ms; the same in
// bands: ~3 ms). The pictures are the same. Rectangles painted onto a premultiplied image are
// blended straight into its pixels.
namespace RasterBands {

// With `settled` (sized to the painter's image, which is drawn under), the pixels the colour can
// no longer change are left out and those it settles are marked.
void fillRects(QPainter &painter, const QList<QRect> &rects, const QColor &color,
               SettledPixels *settled = nullptr);
void drawLines(QPainter &painter, const QList<QLineF> &lines, const QPen &pen);
void fillPath(QPainter &painter, const QPainterPath &path, const QColor &color);

} // namespace RasterBands
} // namespace Linkpace
