// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Basics/Color.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QPalette>
#include <QStringList>
#include <QStyle>
#include <QTest>

// Contrast as drawn: the palettes a desktop may set, and the contrast of what a picture shows.
namespace DrawnContrast {

// qt6ct's "darker" colour scheme (its active colours, in the order of QPalette's roles).
inline QPalette qt6ctDarker()
{
    const QStringList colours =
        QStringLiteral(
            "#ffffff, #424245, #979797, #5e5c5b, #302f2e, #4a4947, #ffffff, #ffffff, #ffffff, "
            "#3d3d3d, #222020, #e7e4e0, #12608a, #f9f9f9, #0986d3, #a70b06, #5c5b5a, #ffffff, "
            "#3f3f36, #ffffff, #80ffffff")
            .split(QStringLiteral(", "));
    QPalette palette;
    for (int role = 0; role < colours.size(); ++role)
        palette.setColor(QPalette::ColorRole(role), QColor(colours[role]));
    return palette;
}

// A column "palette" of a test's table: the style's light palette and qt6ct's darker one.
inline void lightAndDarkPaletteRows()
{
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("light") << QApplication::style()->standardPalette();
    QTest::newRow("qt6ct darker") << qt6ctDarker();
}

// The contrast of what is drawn in `area` against what it is drawn on: the colour that covers
// most of the area is the background, and the pixel farthest from it in contrast the ink.
inline double inkContrast(const QImage &picture, const QRect &area)
{
    QHash<QRgb, int> counts;
    const QRect inside = area & picture.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[picture.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, Linkpace::Color::contrastRatio(QColor(it.key()), QColor(background)));
    return best;
}

// Going down column `x` from `top` to `bottom`, the first colour drawn over `background`: of the
// first two pixels that differ from it, the one of more contrast (a line's first row may be only
// partly covered). The background itself when nothing is drawn there.
inline QColor topOfDrawing(const QImage &picture, int x, int top, int bottom,
                           const QColor &background)
{
    QColor found = background;
    int rows = 0;
    for (int y = top; y <= bottom && rows < 2; ++y) {
        const QColor pixel = picture.pixelColor(x, y);
        if (pixel == background)
            continue;
        if (Linkpace::Color::contrastRatio(pixel, background)
            > Linkpace::Color::contrastRatio(found, background))
            found = pixel;
        ++rows;
    }
    return found;
}

// The most contrasting opaque pixel of a picture drawn on nothing (a label's text) against
// `background`.
inline double opaqueInkContrast(const QImage &picture, const QColor &background)
{
    double best = 1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            if (pixel.alpha() == 255)
                best = std::max(best, Linkpace::Color::contrastRatio(pixel, background));
        }
    return best;
}

} // namespace DrawnContrast
