// SPDX-License-Identifier: GPL-3.0-or-later
#include "StatusItemIcon.h"

#include "Link/LinkSample.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>

namespace Linkpace {

namespace {

constexpr int kBarCount = 4;

// The icon brings its own dark plate: panels are light or dark, and small white text is
// legible on the plate whatever is behind it.
const QColor kPlate(0x1d, 0x24, 0x30, 235);
const QColor kText(Qt::white);
const QColor kBarLit(0x5a, 0xd6, 0x7d);

// Each bar takes a quarter of the width minus a gap of at least one pixel, and the bars rise in
// quarters of the height. At width and height 16: step 4, bars 3 wide, heights 4, 8, 12, 16.
void drawBars(QPainter &painter, const QRectF &area, int lit, int litAlpha, int unlitAlpha)
{
    const qreal step = area.width() / kBarCount;
    const qreal gap = std::max(1.0, step / 4);
    for (int bar = 0; bar < kBarCount; ++bar) {
        const qreal height = area.height() * (bar + 1) / kBarCount;
        const QRectF shape(area.left() + bar * step, area.bottom() - height, step - gap, height);
        // Bars past `lit` are drawn in the text colour with their own alpha, so the unlit ones
        // still show the signal's full scale.
        QColor colour = bar < lit ? kBarLit : kText;
        colour.setAlpha(bar < lit ? litAlpha : unlitAlpha);
        painter.fillRect(shape, colour);
    }
}

// `text` as large as it fits in `box`, centred there by its ink.
void drawFitted(QPainter &painter, const QRectF &box, const QString &text)
{
    QFont font = painter.font();
    // The text is measured at 100 px and the size scaled from that. Ink 50×70 in a 10×14 box gives
    // min(0.2, 0.2) × 100 = 20 px.
    font.setPixelSize(100);
    QRectF ink = QFontMetricsF(font).tightBoundingRect(text);
    int pixels = int(100 * std::min(box.width() / ink.width(), box.height() / ink.height()));
    // Hinting does not scale exactly: a step smaller where the guess overflows.
    for (;; --pixels) {
        font.setPixelSize(std::max(1, pixels));
        ink = QFontMetricsF(font).tightBoundingRect(text);
        if (pixels <= 1 || (ink.width() <= box.width() && ink.height() <= box.height()))
            break;
    }
    painter.setFont(font);
    // The offset moves the ink's centre, not the text's baseline origin, onto the box centre,
    // rounded to whole pixels.
    painter.drawText(QPointF(std::round(box.center().x() - ink.center().x()),
                             std::round(box.center().y() - ink.center().y())),
                     text);
}

void drawArrow(QPainter &painter, const QRectF &area, bool up)
{
    QPainterPath arrow;
    if (up) {
        arrow.moveTo(area.center().x(), area.top());
        arrow.lineTo(area.bottomRight());
        arrow.lineTo(area.bottomLeft());
    } else {
        arrow.moveTo(area.topLeft());
        arrow.lineTo(area.topRight());
        arrow.lineTo(area.center().x(), area.bottom());
    }
    arrow.closeSubpath();
    // The arrow is filled in the painter's pen colour, so callers set the pen first.
    painter.fillPath(arrow, painter.pen().color());
}

} // namespace

int signalBars(int rssi)
{
    // Never 0: an RSSI of -60 gives 3, and -90 gives 1.
    return rssi >= -55 ? 4 : rssi >= -66 ? 3 : rssi >= -77 ? 2 : 1;
}

QString shortRate(double bytesPerSecond)
{
    static constexpr std::array<char, 5> units = {'B', 'K', 'M', 'G', 'T'};
    // A negative rate reads as 0B.
    double value = std::max(0.0, bytesPerSecond);
    size_t unit = 0;
    // The rounded value is tested against 1000, not 1024, so no figure has four digits. 1010 B/s
    // becomes 0.99K and reads "1.0K". 1,258,291 B/s becomes 1228.8K, then 1.2M.
    while (std::round(value) >= 1000 && unit + 1 < units.size()) {
        value /= 1024;
        ++unit;
    }
    // The default locale sets the decimal separator, so "1.2M" can read "1,2M".
    const QLocale locale;
    // Bytes never get a fraction, and a unit gets one only below 9.95. 340K rounds to 3400 tenths
    // and reads "340K".
    const bool fraction = unit > 0 && std::round(value * 10) < 100;
    return (fraction ? locale.toString(value, 'f', 1) : locale.toString(std::round(value), 'f', 0))
        + QLatin1Char(units[unit]);
}

StatusItemIcon StatusItemIcon::of(const LinkSample &sample, bool showRates)
{
    StatusItemIcon icon;
    // Without a link, bars stays absent. A link without an RSSI shows 0 bars.
    if (sample.link)
        icon.bars = sample.link->rssiValue ? signalBars(*sample.link->rssiValue) : 0;
    if (!showRates)
        return icon;
    // Rates are shown but none is known: a dash, with no arrow.
    if (!sample.traffic) {
        icon.rate = QStringLiteral("–");
        return icon;
    }
    const LinkSample::Traffic &traffic = *sample.traffic;
    // Equal rates pick the received side and the down arrow.
    const bool up = traffic.sentBytesPerSecond > traffic.receivedBytesPerSecond;
    icon.rate = shortRate(up ? traffic.sentBytesPerSecond : traffic.receivedBytesPerSecond);
    icon.arrow = up ? Arrow::Up : Arrow::Down;
    return icon;
}

QImage StatusItemIcon::draw(int size) const
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF plate(0, 0, size, size);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kPlate);
    painter.drawRoundedRect(plate, size * 0.18, size * 0.18);
    // Antialiasing is off so the bars keep sharp edges; it is turned back on before the text.
    painter.setRenderHint(QPainter::Antialiasing, false); // crisp bars

    if (rate.isEmpty()) {
        // The signal alone, large.
        const qreal inset = size * 0.2;
        // The right inset is cut by 5% of the size so the bars reach a little further right. At 22
        // px they span 4.4 to about 18.7.
        drawBars(painter, plate.adjusted(inset, inset, -inset + size * 0.05, -inset),
                 bars.value_or(0), 255, 70);
        return image;
    }
    // The rate in front, the signal faintly behind it.
    const qreal inset = size * 0.1;
    // Faint enough that the digits keep their contrast at 22 px.
    drawBars(painter, plate.adjusted(inset, inset, -inset, -inset), bars.value_or(0), 40, 12);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = QGuiApplication::font();
    font.setWeight(QFont::Bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    painter.setFont(font);
    painter.setPen(kText);
    // The margin is at least a pixel: 1 at 22 px, 4 at 64 px.
    const qreal margin = std::max(1.0, std::round(size / 16.0));
    const QRectF inner = plate.adjusted(margin, margin, -margin, -margin);
    // The figure ("3.8") takes the upper part, the arrow and the unit ("M") the lower one.
    const qsizetype digits =
        rate.size() > 1 && rate.back().isLetter() ? rate.size() - 1 : rate.size();
    const QString unit = rate.mid(digits);
    // At 22 px the lower row is 8 px and the gap 2 px, leaving the figure 20 − 8 − 2 = 10 px of
    // the 20 px inner box.
    const qreal lower = std::round(size * 0.36);
    const qreal gap = std::max(1.0, std::round(size / 14.0));
    // The dash case has no unit and no arrow, so it fills the whole inner box.
    if (unit.isEmpty() && arrow == Arrow::None) {
        drawFitted(painter, inner, rate);
        return image;
    }
    drawFitted(painter,
               QRectF(inner.left(), inner.top(), inner.width(), inner.height() - lower - gap),
               rate.left(digits));
    const QRectF row(inner.left(), inner.bottom() - lower, inner.width(), lower);
    // At 22 px the arrow is round(7.2) = 7 px wide.
    const qreal arrowWidth = arrow == Arrow::None ? 0 : std::round(lower * 0.9);
    QFont unitFont = font;
    // This size only sets the unit's box width; drawFitted then picks the size that fits that box
    // and the row's height.
    unitFont.setPixelSize(std::max(1, int(lower * 1.35)));
    const qreal unitWidth =
        unit.isEmpty() ? 0 : QFontMetricsF(unitFont).tightBoundingRect(unit).width();
    const qreal between = arrowWidth > 0 && unitWidth > 0 ? gap : 0;
    // The arrow, gap and unit are centred together as one group on the row.
    const qreal left = std::round(row.center().x() - (arrowWidth + between + unitWidth) / 2);
    if (arrow != Arrow::None)
        drawArrow(painter, QRectF(left, row.top(), arrowWidth, row.height()), arrow == Arrow::Up);
    if (!unit.isEmpty()) {
        painter.setFont(unitFont);
        drawFitted(painter,
                   QRectF(left + arrowWidth + between, row.top(), unitWidth + 1, row.height()),
                   unit);
    }
    return image;
}

} // namespace Linkpace
