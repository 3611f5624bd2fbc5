// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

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

} // namespace Linkpace
