/*
 * Parses colour text and builds colours from 0 to 255 components. fromHex strips any prefix,
 * widens three digits to six, then hands the three low bytes of the number to fromRGB255, which
 * checks the ranges and clamps alpha.
 */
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

    // Each of the three digits doubles, so "f0a" becomes "ff00aa".
    if (hex.size() == 3)
        hex =
            QString(hex[0]).repeated(2) + QString(hex[1]).repeated(2) + QString(hex[2]).repeated(2);

    const auto value = parseHexInteger(hex);
    if (!value)
        return std::nullopt;
    return fromRGB255(int((*value >> 16) & 0xff), int((*value >> 8) & 0xff), int(*value & 0xff),
                      alpha);
}

std::optional<QColor> fromRGB255(int red, int green, int blue, double alpha)
{
    const auto inRange = [](int component) { return component >= 0 && component <= 255; };
    if (!inRange(red) || !inRange(green) || !inRange(blue))
        return std::nullopt;
    // A NaN passes std::clamp unchanged, so it is turned into full transparency first.
    alpha = std::isnan(alpha) ? 0.0 : std::clamp(alpha, 0.0, 1.0);
    return QColor::fromRgbF(float(red / 255.0), float(green / 255.0), float(blue / 255.0),
                            float(alpha));
}

} // namespace Linkpace::Color
