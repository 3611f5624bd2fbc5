// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WifiDetail.h"

#include <QList>

#include <memory>

namespace Linkpace {

using WifiDetailBatch = QList<std::shared_ptr<const WifiDetail>>;

// The receiver of the scanner's batches (the scanner window).
class WifiDiscoveryDelegate
{
public:
    virtual ~WifiDiscoveryDelegate() = default;
    // Each converted scan, on the main thread; the joined network leads.
    virtual void wifiDiscoveryDidUpdate(const WifiDetailBatch &batch) = 0;
    // At the end of startScan (true) and stopScan (false), on the caller's thread.
    virtual void wifiDiscoveryScanStateChanged(bool scanning) = 0;
    // No interface, the radio off, or no scan results. On the caller's thread, which for a
    // conversion is a background thread.
    virtual void wifiDiscoveryDidFail() = 0;
};

} // namespace Linkpace
