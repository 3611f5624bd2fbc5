// SPDX-License-Identifier: GPL-3.0-or-later
#include "Color.h"

#include "Platform/HexNumber.h"

#include <algorithm>
#include <cmath>

namespace Linkpace::Color {

std::optional<QColor> fromHex(const QString &text, double alpha)
{
    QString hex = text;
    if (text.toLower().startsWith(u"0x"))
        hex.remove(QStringLiteral("0x")); // case-sensitive: "0X" stays and fails below
    else if (text.startsWith(u'#'))
        hex.remove(u'#');

    // Three-digit shorthand doubles each digit, so "abc" becomes "aabbcc". Text of any other
    // length goes to the parser unchanged.
    if (hex.size() == 3)
        hex =
            QString(hex[0]).repeated(2) + QString(hex[1]).repeated(2) + QString(hex[2]).repeated(2);

    const auto value = parseHexInteger(hex);
    if (!value)
        return std::nullopt;
    // The shifts take red, green and blue from bits 23–16, 15–8 and 7–0, so 0x336699 gives 51, 102
    // and 153.
    return fromRGB255(int((*value >> 16) & 0xff), int((*value >> 8) & 0xff), int(*value & 0xff),
                      alpha);
}

std::optional<QColor> fromRGB255(int red, int green, int blue, double alpha)
{
    // Components are checked before they are scaled, so 256 or -1 gives no colour at all rather
    // than a clamped one.
    const auto inRange = [](int component) { return component >= 0 && component <= 255; };
    if (!inRange(red) || !inRange(green) || !inRange(blue))
        return std::nullopt;
    // A NaN alpha becomes 0 (fully transparent), because clamping would leave NaN as it is.
    alpha = std::isnan(alpha) ? 0.0 : std::clamp(alpha, 0.0, 1.0);
    return QColor::fromRgbF(float(red / 255.0), float(green / 255.0), float(blue / 255.0),
                            float(alpha));
}

namespace {

double relativeLuminance(const QColor &color)
{
    // Turns an sRGB channel into linear light: values up to 0.04045 are divided by 12.92, and
    // larger values go through the 2.4-power curve.
    const auto linear = [](float channel) {
        return channel <= 0.04045f ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = color.toRgb();
    // Each channel is weighted by its share of perceived brightness, so white gives 1 and black
    // gives 0.
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF())
        + 0.0722 * linear(rgb.blueF());
}

// The opaque colour `step`/255 of the way from `from` to `to`, in whole 8-bit channels: the
// colour that is painted.
QColor mixed(const QColor &from, const QColor &to, int step)
{
    // Adding 127 rounds the division to the nearest whole value. Step 0 gives exactly `a` and step
    // 255 gives exactly `b`.
    const auto channel = [step](int a, int b) { return a + ((b - a) * step + 127) / 255; };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()));
}

} // namespace

double contrastRatio(const QColor &first, const QColor &second)
{
    const double one = relativeLuminance(first);
    const double other = relativeLuminance(second);
    // The brighter luminance goes over the darker, each plus 0.05. Black on white gives 1.05 /
    // 0.05 = 21, and two equal colours give 1.
    return (std::max(one, other) + 0.05) / (std::min(one, other) + 0.05);
}

QColor over(const QColor &ink, const QColor &background)
{
    const QColor top = ink.toRgb();
    const QColor bottom = background.toRgb();
    // Ink alpha 255 keeps the ink's channels and alpha 0 keeps the background's. The QColor built
    // below is always opaque.
    const int alpha = top.alpha();
    const auto channel = [alpha](int a, int b) {
        return (a * alpha + b * (255 - alpha) + 127) / 255;
    };
    return QColor(channel(top.red(), bottom.red()), channel(top.green(), bottom.green()),
                  channel(top.blue(), bottom.blue()));
}

QColor readableOn(const QColor &ink, const QColor &background, double least)
{
    const QColor shown = over(ink, background);
    // Ink that already reaches `least` is returned without being moved.
    if (contrastRatio(shown, background) >= least)
        return shown;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // When black and white contrast equally with the background, black is chosen.
    const QColor target =
        contrastRatio(black, background) >= contrastRatio(white, background) ? black : white;
    // Luminance moves one way along the mix: the least step that reads is found by halving.
    int low = 0;
    int high = 255;
    // `high` starts at 255 and only ever moves to a step that reads, and `low` only to one that
    // does not. The loop therefore ends after about eight halvings. If even the full target falls
    // short of `least`, the result is step 255.
    while (low + 1 < high) {
        const int middle = (low + high) / 2;
        if (contrastRatio(mixed(shown, target, middle), background) >= least)
            high = middle;
        else
            low = middle;
    }
    return mixed(shown, target, high);
}

QColor secondaryText(const QPalette &palette)
{
    // The half alpha is resolved against the window colour by over() inside readableOn.
    QColor faded = palette.color(QPalette::WindowText);
    faded.setAlphaF(0.5f);
    return readableOn(faded, palette.color(QPalette::Window));
}

} // namespace Linkpace::Color
