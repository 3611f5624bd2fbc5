// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FilterListItem.h"

namespace Linkpace {

// The sidebar's owner (the scanner window), told of each change of the choice on the main
// thread: the chosen value, or nullptr when nothing is chosen any more.
class WifiFilterListViewDelegate
{
public:
    virtual ~WifiFilterListViewDelegate() = default;
    virtual void filterListDidSelect(const FilterListItemPtr &item) = 0;
};

} // namespace Linkpace
