// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace Linkpace {

// The kinds of filter offered with the sidebar. Each kind's raw value is its own name.
enum class WifiFilterType { NetworkName, Mode, ChannelWidth, SecurityPoint, AccessPoint, Vendor };

QString rawValue(WifiFilterType type);
// No kind for any other text (letter case counts).
std::optional<WifiFilterType> wifiFilterType(const QString &rawValue);

} // namespace Linkpace
