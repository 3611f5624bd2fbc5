// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace Linkpace {

// Asks NetworkManager (system bus) for an active scan of one interface. NetworkManager lets the
// active session scan without privileges and refuses scans that come too soon after the last.
struct NetworkManagerScan
{
    enum class Outcome {
        Started, // the scan runs; its results come as nl80211 scan events
        Unavailable, // no NetworkManager, or it does not manage the interface
        Declined, // not allowed now (too soon after the last scan) or not for this user
        Failed, // any other refusal; see `description`
    };

    static NetworkManagerScan request(const QString &interfaceName);

    Outcome outcome = Outcome::Unavailable;
    QString description;
};

} // namespace Linkpace
