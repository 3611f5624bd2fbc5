// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

#include <optional>

namespace Linkpace {

// The whole text read as a signed 64-bit number in base 16: an optional "+" or "-", then one or
// more hex digits of either case and nothing else. Absent when it is not, or does not fit.
std::optional<qint64> parseHexInteger(QStringView text);

} // namespace Linkpace
