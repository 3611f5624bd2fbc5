// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Linkpace {

// Reads the system's font list (fontconfig) on the thread pool while the first window is being
// built, so its first text layout finds the list (and the fallback fonts of the application's
// family) ready instead of reading them on the main thread.
// Call once, right after the application object exists.
void warmUpFontsInBackground();

} // namespace Linkpace
