// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace Linkpace {

// The translated signal-quality word for an RSSI in dBm, from Excellent (-29 and up) to Bad
// (below -84).
QString localizedSignalQualityString(int rssi);

} // namespace Linkpace
