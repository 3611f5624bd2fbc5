// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Linkpace {

struct AdContent;
struct AdServerData;

// What the ad manager tells its one client, on the main thread.
class ADDataManagerDelegate
{
public:
    virtual ~ADDataManagerDelegate() = default;

    // The entry to show now.
    virtual void didChangeAD(const AdContent &ad) = 0;
    // The whole ad list, once it has been decoded from the server's reply.
    virtual void didLoadAdServerData(const AdServerData &data) = 0;
};

} // namespace Linkpace
