// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutsideText.h"

#include <QList>

namespace Linkpace {

namespace {

bool isDirectionControl(char32_t c)
{
    // Covers the Arabic letter mark, LRM and RLM, the embeddings and overrides U+202A–U+202E, and
    // the isolates U+2066–U+2069.
    return c == 0x061c || c == 0x200e || c == 0x200f || (c >= 0x202a && c <= 0x202e)
        || (c >= 0x2066 && c <= 0x2069);
}

} // namespace

QString displayValue(const QString &outside)
{
    QString shown;
    // Working on code points keeps surrogate pairs whole, so an emoji passes through as one
    // character.
    for (char32_t c : outside.toUcs4()) {
        if (c < 0x20 || (c >= 0x7f && c < 0xa0))
            shown += QStringLiteral("\\u{%1}").arg(uint(c), 0, 16);
        else if (!isDirectionControl(c))
            shown += QString::fromUcs4(&c, 1);
    }
    return shown;
}

std::optional<QString> displayAddress(const QString &outside)
{
    // The length is checked first, so text that is too long is refused without being scanned.
    if (outside.size() > kMaxAddressLength)
        return std::nullopt;
    for (QChar c : outside) {
        const char16_t u = c.unicode();
        const bool hex =
            (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
        // Only hex digits, dots and colons are accepted, with no check of the address's shape.
        // Empty text passes and is returned empty.
        if (!hex && u != u'.' && u != u':')
            return std::nullopt;
    }
    return outside;
}

QString displayText(const QString &outside)
{
    // First strong isolate … pop directional isolate.
    return QChar(0x2068) + displayValue(outside) + QChar(0x2069);
}

} // namespace Linkpace
