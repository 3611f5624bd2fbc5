// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Linkpace {

struct AdContent;

// Hears a banner card's Get button.
class ADBannerViewContentDelegate
{
public:
    virtual ~ADBannerViewContentDelegate() = default;

    virtual void didClickGet(const AdContent &ad) = 0;
};

} // namespace Linkpace
