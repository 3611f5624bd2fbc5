// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace Linkpace {

// Text that came from outside (an SSID, a vendor, a provider's name) made safe to show: control
// characters written as visible escapes, direction marks and overrides dropped, and the whole
// isolated (U+2068 … U+2069) so it cannot turn the text around it right to left. Show the result
// as plain text only.
QString displayText(const QString &outside);

// The same for a label that shows the value and nothing else: as safe, but without the isolates,
// which guard only text around the value. A font that lacks the isolates leaves them to a
// fallback font, whose taller line would make such a label taller and move its text down.
QString displayValue(const QString &outside);

// The longest address text: an IPv6 address with an IPv4 tail.
inline constexpr qsizetype kMaxAddressLength = 45;

// An address from outside (the public address a page or the speed-test service tells) as a value
// label shows it: the text itself when it can be an IPv4 or IPv6 address (hexadecimal digits,
// dots and colons, at most kMaxAddressLength of them), else absent. No stranger's text can widen
// the window that shows it.
std::optional<QString> displayAddress(const QString &outside);

} // namespace Linkpace
