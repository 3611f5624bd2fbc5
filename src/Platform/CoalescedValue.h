// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>

namespace Linkpace {

// A figure reported from any thread, often (every received chunk), and shown on the main thread.
// Each report keeps only the latest value and at most one delivery waits in the main event loop,
// so a flood of reports costs the main thread one call per turn and never blocks the reporter.
// Owned and destroyed on the main thread; a reporter may outlive it (a transfer thread still
// reporting while a window closes): what it reports then is dropped.
class CoalescedValue final
{
public:
    explicit CoalescedValue(std::function<void(double)> deliver);
    ~CoalescedValue();

    CoalescedValue(const CoalescedValue &) = delete;
    CoalescedValue &operator=(const CoalescedValue &) = delete;

    // Reports a value; callable from any thread, also after this object is gone.
    std::function<void(double)> reporter() const;

private:
    struct State;
    const std::shared_ptr<State> m_state;
};

} // namespace Linkpace
