// SPDX-License-Identifier: GPL-3.0-or-later
#include "RasterBands.h"

#include "SettledPixels.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace Linkpace::RasterBands {

namespace {

// Qt shares the work out from about 96 spans; a row of a plain fill is one span, a row of an
// antialiased edge several.
constexpr int kRows = 48;
constexpr int kAntialiasedRows = 24;

// x × a / 255 for each of the four premultiplied channels at once.
uint byteMul(uint x, uint a)
{
    uint redBlue = (x & 0xff00ff) * a;
    redBlue = ((redBlue + ((redBlue >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    uint alphaGreen = ((x >> 8) & 0xff00ff) * a;
    alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return redBlue | alphaGreen;
}

// Source-over (or destination-over) fills written straight into the image: thousands of small
// rectangles (a stepped line of many samples) cost little more than their pixels. False when the
// painter's target or state asks for QPainter's own path.
bool blendIntoImage(QPainter &painter, const QList<QRect> &rects, const QColor &color,
                    SettledPixels *settled)
{
    auto *image = dynamic_cast<QImage *>(painter.device());
    const QTransform device = painter.deviceTransform();
    if (!image || image->format() != QImage::Format_ARGB32_Premultiplied
        || device.type() > QTransform::TxScale
        || (painter.compositionMode() != QPainter::CompositionMode_SourceOver
            && painter.compositionMode() != QPainter::CompositionMode_DestinationOver))
        return false;
    const bool under = painter.compositionMode() == QPainter::CompositionMode_DestinationOver;
    QRect clip = image->rect();
    if (painter.hasClipping())
        clip &= device.mapRect(painter.clipBoundingRect()).toAlignedRect();
    // A shift by whole pixels is an addition; mapping a rectangle through the transform costs
    // more than blending the one-pixel columns of a stepped line's fill.
    const bool shifted = device.type() <= QTransform::TxTranslate
        && device.dx() == std::trunc(device.dx()) && device.dy() == std::trunc(device.dy());
    const QPoint shift(int(device.dx()), int(device.dy()));
    const QRgb source = qPremultiply(color.rgba());
    const uint inverse = 255 - qAlpha(source);
    uchar *bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    if (!under || (settled && settled->size() != image->size()))
        settled = nullptr;
    // Under what is there: an opaque pixel stays as it is.
    const auto blendUnder = [source](QRgb &pixel) {
        if (const uint alpha = qAlpha(pixel); alpha != 255)
            pixel += byteMul(source, 255 - alpha);
    };
    // The colour's premultiplied channels are none above its alpha: when the alpha times what is
    // left of a settled pixel rounds to nothing, so does every channel.
    const bool skipsSettled = settled && byteMul(qAlpha(source), SettledPixels::kLeft) == 0;
    for (const QRect &rect : rects) {
        const QRect target =
            (shifted ? rect.translated(shift) : device.mapRect(QRectF(rect)).toAlignedRect())
            & clip;
        if (settled) {
            const auto blendAt = [&](int x, int y) {
                QRgb &pixel = reinterpret_cast<QRgb *>(bits + y * stride)[x];
                blendUnder(pixel);
                if (SettledPixels::isSettled(pixel))
                    settled->settle(x, y);
            };
            if (skipsSettled) {
                settled->forEachUnsettled(target, blendAt);
            } else {
                for (int y = target.top(); y <= target.bottom(); ++y)
                    for (int x = target.left(); x <= target.right(); ++x)
                        blendAt(x, y);
            }
            continue;
        }
        for (int y = target.top(); y <= target.bottom(); ++y) {
            auto *pixel = reinterpret_cast<QRgb *>(bits + y * stride) + target.left();
            if (under) {
                for (auto *end = pixel + target.width(); pixel != end; ++pixel)
                    blendUnder(*pixel);
                continue;
            }
            if (inverse == 0) {
                std::fill_n(pixel, target.width(), source);
                continue;
            }
            for (auto *end = pixel + target.width(); pixel != end; ++pixel)
                *pixel = source + byteMul(*pixel, inverse);
        }
    }
    return true;
}

} // namespace

void fillRects(QPainter &painter, const QList<QRect> &rects, const QColor &color,
               SettledPixels *settled)
{
    if (blendIntoImage(painter, rects, color, settled))
        return;
    for (const QRect &rect : rects)
        for (int top = rect.top(); top <= rect.bottom(); top += kRows)
            painter.fillRect(
                QRect(rect.left(), top, rect.width(), std::min(kRows, rect.bottom() + 1 - top)),
                color);
}

void drawLines(QPainter &painter, const QList<QLineF> &lines, const QPen &pen)
{
    // Pieces of one line abut without caps, which would overlap (and cost arcs when round).
    QPen piecePen = pen;
    piecePen.setCapStyle(Qt::FlatCap);
    // One call a piece: QPainter strokes a list of lines as one path.
    for (const QLineF &line : lines) {
        const int count = std::max(1, int(std::ceil(std::abs(line.dy()) / kAntialiasedRows)));
        painter.setPen(count == 1 ? pen : piecePen);
        for (int i = 0; i < count; ++i)
            painter.drawLine(line.pointAt(double(i) / count), line.pointAt(double(i + 1) / count));
    }
}

void fillPath(QPainter &painter, const QPainterPath &path, const QColor &color)
{
    const QRectF bounds = path.boundingRect();
    for (double top = std::floor(bounds.top()); top < bounds.bottom(); top += kAntialiasedRows) {
        QPainterPath band;
        band.addRect(QRectF(bounds.left() - 1, top, bounds.width() + 2, kAntialiasedRows));
        painter.fillPath(path.intersected(band), color);
    }
}

} // namespace Linkpace::RasterBands
