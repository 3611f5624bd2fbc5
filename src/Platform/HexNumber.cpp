// SPDX-License-Identifier: GPL-3.0-or-later
#include "HexNumber.h"

#include <limits>

namespace Linkpace {

std::optional<qint64> parseHexInteger(QStringView text)
{
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    // The largest magnitude that fits: 2^63 - 1, or 2^63 after a minus, since qint64 reaches one
    // further below zero than above it.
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
        // Checked before multiplying, so the value never wraps: "8000000000000000" (2^63) passes
        // only with a leading "-".
        if (magnitude > (limit - quint64(digit)) / 16)
            return std::nullopt;
        magnitude = magnitude * 16 + quint64(digit);
    }
    // The unsigned subtraction wraps, so a magnitude of 2^63 becomes the lowest qint64.
    return negative ? qint64(0 - magnitude) : qint64(magnitude);
}

} // namespace Linkpace
