// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Linkpace {

// `value` clamped into [lower, upper].
template<typename T> constexpr T limit(const T &value, const T &lower, const T &upper)
{
    return value < lower ? lower : upper < value ? upper : value;
}

} // namespace Linkpace
