#include "Color.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Linkpace::Color {

namespace {

// Base-16 with an optional sign, the whole text or nothing, and no overflow of 64 bits.
std::optional<qint64> parseHex(QStringView text)
{
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    quint64 magnitude = 0;
    for (QChar c : text) {
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c.unicode() - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c.unicode() - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c.unicode() - u'A' + 10;
        else
            return std::nullopt;
        if (magnitude > (limit - quint64(digit)) / 16)
            return std::nullopt;
        magnitude = magnitude * 16 + quint64(digit);
    }
    return negative ? qint64(0 - magnitude) : qint64(magnitude);
}

} // namespace

std::optional<QColor> fromHex(const QString &text, double alpha)
{
    QString hex = text;
    if (text.toLower().startsWith(u"0x"))
        hex.remove(QStringLiteral("0x")); // case-sensitive: "0X" stays and fails below
    else if (text.startsWith(u'#'))
        hex.remove(u'#');

    if (hex.size() == 3)
        hex =
            QString(hex[0]).repeated(2) + QString(hex[1]).repeated(2) + QString(hex[2]).repeated(2);

    const auto value = parseHex(hex);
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
    alpha = std::isnan(alpha) ? 0.0 : std::clamp(alpha, 0.0, 1.0);
    return QColor::fromRgbF(float(red / 255.0), float(green / 255.0), float(blue / 255.0),
                            float(alpha));
}

} // namespace Linkpace::Color
