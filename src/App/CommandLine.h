// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

namespace Linkpace {

// The options the program answers before it opens a display or claims its bus name: --help and
// --version print and stop; anything unknown prints the usage on standard error. Qt's own options
// (-platform, -display, …) pass through to the application. Returns the exit code when the
// program should stop, nothing when it should start.
std::optional<int> handleCommandLine(int argc, char *argv[]);

} // namespace Linkpace
