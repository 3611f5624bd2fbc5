// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Net/ReachabilityMonitor.h"

// A reachability monitor whose state the test sets.
class ScriptedMonitor final : public Linkpace::ReachabilityMonitor
{
public:
    bool startNotifier() override
    {
        ++starts;
        running = startSucceeds;
        return startSucceeds;
    }
    void stopNotifier() override { running = false; }
    void set(bool reachable) { report(reachable); }

    int starts = 0;
    bool running = false;
    bool startSucceeds = true;
};
