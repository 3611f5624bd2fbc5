// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QVersionNumber>

namespace Linkpace {

// Major, minor and patch written one after another as one decimal number (10.15.7 gives 10157,
// 11.0.1 gives 1101); 0 when that is not a number (a negative segment, an overflow).
int versionNumber(const QVersionNumber &version);

} // namespace Linkpace
