// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace Linkpace {

// A measured speed as the speed test shows and stores it: megabits per second (10^6 bits, as
// speed-test sites, internet plans and the tray's rates count them), two decimals, no unit, the
// same digits in every locale ("95.37", never "95,37"). Anything but a finite, positive speed
// reads 0.00.
QString mbpsText(double bytesPerSecond);
// The number that text denotes: what the history stores, so that a record and its label agree.
double mbpsValue(double bytesPerSecond);

} // namespace Linkpace
