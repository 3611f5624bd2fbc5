// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReachabilityMonitor.h"

namespace Linkpace {

void ReachabilityMonitor::report(bool reachable)
{
    // Repeated reports of the same state are dropped. After a reset m_reported is empty, so the
    // next report always passes.
    if (m_reported == reachable)
        return;
    m_reported = reachable;
    const Handler &handler = reachable ? m_reachable : m_unreachable;
    if (handler)
        handler(this);
}

} // namespace Linkpace
