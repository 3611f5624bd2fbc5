// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Linkpace {

// The exit status when no graphical session can be opened.
inline constexpr int kNoGraphicalSessionExitCode = 3;

// Qt aborts the program (status 134) with a word about its platform plugins when it reaches no
// display. While a GraphicalSessionGuard lives, as the application opens its display, that failure
// says instead what the program needs and exits with kNoGraphicalSessionExitCode; Qt's warnings on
// the way, which name the display it tried, still show.
class GraphicalSessionGuard
{
public:
    GraphicalSessionGuard();
    ~GraphicalSessionGuard();
    GraphicalSessionGuard(const GraphicalSessionGuard &) = delete;
    GraphicalSessionGuard &operator=(const GraphicalSessionGuard &) = delete;
};

} // namespace Linkpace
