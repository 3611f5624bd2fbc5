// SPDX-License-Identifier: GPL-3.0-or-later
#include "CoalescedValue.h"

#include <QCoreApplication>

#include <atomic>

namespace Linkpace {

struct CoalescedValue::State
{
    std::atomic<double> latest {0};
    std::atomic<bool> pending {false};
    std::function<void(double)> deliver; // main thread only; empty once the owner is gone
};

CoalescedValue::CoalescedValue(std::function<void(double)> deliver)
    : m_state(std::make_shared<State>())
{
    m_state->deliver = std::move(deliver);
}

CoalescedValue::~CoalescedValue()
{
    m_state->deliver = nullptr;
}

std::function<void(double)> CoalescedValue::reporter() const
{
    return [state = m_state](double value) {
        state->latest.store(value);
        if (state->pending.exchange(true))
            return; // the delivery waiting will read this value
        // Posted to the application, which outlives every owner, so that no object being
        // destroyed on the main thread is touched from here.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [state] {
                state->pending.store(false);
                if (state->deliver)
                    state->deliver(state->latest.load());
            },
            Qt::QueuedConnection);
    };
}

} // namespace Linkpace
