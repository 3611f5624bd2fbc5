// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Linkpace {

// Which of the manager's two base addresses the ad-list request uses.
enum class ADRequestMode { single, multiple };

} // namespace Linkpace
