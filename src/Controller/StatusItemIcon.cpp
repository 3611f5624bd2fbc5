/*
 * Turns a link sample into a small square tray picture. StatusItemIcon::of reduces the sample to a
 * bar count and, when rates are asked for, two short rate texts; draw paints them onto a dark
 * rounded plate. Without rates, the signal bars fill the plate in full strength. With rates, the
 * bars are drawn faintly behind two lines, upload above download, each an arrow triangle and a
 * right-aligned number.
 */
#include "StatusItemIcon.h"

#include "Util/LinkSample.h"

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

void drawBars(QPainter &painter, const QRectF &area, int lit, int litAlpha, int unlitAlpha)
{
    // Each of the four bars gets a quarter of the width, less a gap of at least 1 px. For example,
    // an area 16 wide gives a step of 4 and a gap of 1, so the bars are 3 px wide and 1/4 to 4/4
    // of the height tall.
    const qreal step = area.width() / kBarCount;
    const qreal gap = std::max(1.0, step / 4);
    for (int bar = 0; bar < kBarCount; ++bar) {
        const qreal height = area.height() * (bar + 1) / kBarCount;
        const QRectF shape(area.left() + bar * step, area.bottom() - height, step - gap, height);
        // Bars below `lit` are green at litAlpha; the rest are white at unlitAlpha.
        QColor colour = bar < lit ? kBarLit : kText;
        colour.setAlpha(bar < lit ? litAlpha : unlitAlpha);
        painter.fillRect(shape, colour);
    }
}

// One rate on one line: an arrow drawn as a triangle (the arrow glyphs are as wide as two
// digits) and the number, squeezed sideways only when it is still too wide.
void drawRate(QPainter &painter, const QRectF &line, bool up, const QString &text)
{
    const QFontMetricsF metrics(painter.font());
    const qreal capHeight = metrics.capHeight();
    // Places the baseline so that the capital height sits centred in the line.
    const qreal baseline = line.top() + (line.height() + capHeight) / 2;
    const qreal arrowWidth = std::max(3.0, std::round(line.height() * 0.4));
    const qreal tip = up ? baseline - capHeight : baseline;
    const qreal base = up ? baseline : baseline - capHeight;
    const qreal shaft = arrowWidth / 2;
    QPainterPath arrow;
    // Outline, in order: the tip, the head's right corner, down the 1 px shaft and back, the
    // head's left corner.
    arrow.moveTo(line.left() + shaft, tip);
    arrow.lineTo(line.left() + arrowWidth, (tip + base) / 2);
    arrow.lineTo(line.left() + shaft + 0.5, (tip + base) / 2);
    arrow.lineTo(line.left() + shaft + 0.5, base);
    arrow.lineTo(line.left() + shaft - 0.5, base);
    arrow.lineTo(line.left() + shaft - 0.5, (tip + base) / 2);
    arrow.lineTo(line.left(), (tip + base) / 2);
    arrow.closeSubpath();
    painter.fillPath(arrow, painter.pen().color());

    const qreal left = line.left() + arrowWidth + 1;
    const qreal room = line.right() - left;
    const qreal width = metrics.horizontalAdvance(text);
    // Never widens the text. With 12 px of room and a 15 px text, squeeze is 0.8 and the number is
    // scaled to 12 px wide.
    const qreal squeeze = std::min(1.0, room / width);
    painter.save();
    // Starting at right minus the squeezed width makes the text end exactly at the line's right
    // edge.
    painter.translate(line.right() - width * squeeze, baseline); // numbers align right
    painter.scale(squeeze, 1.0);
    painter.drawText(QPointF(0, 0), text);
    painter.restore();
}

} // namespace

int signalBars(int rssi)
{
    // Every reading below -77 still shows one bar; for example, -60 gives 3 and -90 gives 1.
    return rssi >= -55 ? 4 : rssi >= -66 ? 3 : rssi >= -77 ? 2 : 1;
}

QString shortRate(double bytesPerSecond)
{
    static constexpr std::array<char, 5> units = {'B', 'K', 'M', 'G', 'T'};
    double value = std::max(0.0, bytesPerSecond);
    size_t unit = 0;
    // Steps up by 1024 while the rounded value would show four digits, stopping at T. For example,
    // 1,500,000 becomes about 1.43 M, and 999.6 B rounds to 1000, so it becomes 0.98 K.
    while (std::round(value) >= 1000 && unit + 1 < units.size()) {
        value /= 1024;
        ++unit;
    }
    const QLocale locale;
    // One decimal only for K and above below 10.0. Under that rule 0.98 K reads as 1.0K and 1.43 M
    // as 1.4M; plain bytes are always whole. Negative input is shown as 0B.
    const bool fraction = unit > 0 && std::round(value * 10) < 100;
    return (fraction ? locale.toString(value, 'f', 1) : locale.toString(std::round(value), 'f', 0))
        + QLatin1Char(units[unit]);
}

StatusItemIcon StatusItemIcon::of(const LinkSample &sample, bool showRates)
{
    StatusItemIcon icon;
    // Without a link, bars keeps its default; a link without an RSSI reading gets 0 bars.
    if (sample.link)
        icon.bars = sample.link->rssiValue ? signalBars(*sample.link->rssiValue) : 0;
    if (showRates) {
        const auto rate = [&sample](double LinkSample::Traffic::*field) {
            // A sample without traffic shows an en dash in place of each number.
            return sample.traffic ? shortRate(sample.traffic.value().*field) : QStringLiteral("–");
        };
        icon.upload = rate(&LinkSample::Traffic::sentBytesPerSecond);
        icon.download = rate(&LinkSample::Traffic::receivedBytesPerSecond);
    }
    return icon;
}

QImage StatusItemIcon::draw(int size) const
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // Cleared first, so the corners outside the rounded plate stay transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF plate(0, 0, size, size);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kPlate);
    painter.drawRoundedRect(plate, size * 0.18, size * 0.18);
    painter.setRenderHint(QPainter::Antialiasing, false); // crisp bars

    if (upload.isEmpty()) {
        // The signal alone, large.
        const qreal inset = size * 0.2;
        drawBars(painter, plate.adjusted(inset, inset, -inset + size * 0.05, -inset),
                 bars.value_or(0), 255, 70);
        return image;
    }
    // The rates in front, the signal faintly behind them.
    const qreal inset = size * 0.1;
    // Faint enough that the digits keep their contrast at 22 px.
    drawBars(painter, plate.adjusted(inset, inset, -inset, -inset), bars.value_or(0), 40, 12);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = QGuiApplication::font();
    // The font is 45% of the icon's size and never under 6 px; for example, a 22 px icon gets a 10
    // px font.
    font.setPixelSize(std::max(6, int(std::lround(size * 0.45))));
    font.setStretch(QFont::Condensed);
    font.setWeight(QFont::Bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    painter.setFont(font);
    painter.setPen(kText);
    // About a sixteenth of the size, at least 1 px; a 22 px icon gets a 1 px margin.
    const qreal margin = std::max(1.0, std::round(size / 16.0));
    const QRectF lines = plate.adjusted(margin, margin, -margin, -margin);
    const qreal half = lines.height() / 2;
    drawRate(painter, QRectF(lines.left(), lines.top(), lines.width(), half), true, upload);
    drawRate(painter, QRectF(lines.left(), lines.top() + half, lines.width(), half), false,
             download);
    return image;
}

} // namespace Linkpace
