// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Linkpace {

// Reads the system's font list (fontconfig) on the thread pool while the first window is being
// built, so its first text layout finds the list ready instead of reading it on the main thread.
// Call once, right after the application object exists.
void warmUpFontsInBackground();

} // namespace Linkpace
