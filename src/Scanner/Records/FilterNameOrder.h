// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FilterListItem.h"

#include <QCollator>

namespace Linkpace {

// The order of the sidebar's values: the locale's collation with letter case ignored and runs of
// digits compared by value (a9 before a10); English where the locale is C, which Qt collates
// by code units only. Names that collate alike ("Home", "home", "Ho\u200Bme") fall back on their
// code points, so the order is total and the same on every run.
//
// A collator is not safe to share between threads: make one per task.
class FilterNameOrder
{
public:
    FilterNameOrder();

    // Sorts ascending by item name.
    void sort(FilterListItems &items) const;

private:
    QCollator m_collator;
};

} // namespace Linkpace
