// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Scanner/Records/WifiDetailResultHandler.h"

namespace Linkpace {

// The receiver of the network table's rows (the scanner window), held weakly by the table.
class WifiListViewDelegate
{
public:
    virtual ~WifiListViewDelegate() = default;
    // The selected records still shown, and every shown record in display order. Main thread.
    virtual void wifiListDidChange(const WifiDetailResultList &selected,
                                   const WifiDetailResultList &shown) = 0;
};

} // namespace Linkpace
