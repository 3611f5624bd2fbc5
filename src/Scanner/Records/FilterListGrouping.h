// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FilterListItem.h"

#include <array>

namespace Linkpace {

// The sidebar's groups in display order, each keyed by one field of a record's first sighting:
// network name (ssid), PHY modes (strModes), channel width (strBandWidth), security
// (strSecurity), vendor (vendor).
enum class FilterGroup { NetworkName, Mode, ChannelWidth, Security, Vendor };
inline constexpr int kFilterGroupCount = 5;

using FilterListGroups = std::array<FilterListItems, kFilterGroupCount>;

// The records grouped five ways: per group one item per distinct key (network names by their
// bytes, the others by their text), holding its records in the order given, the items in
// FilterNameOrder. Reads only each record's first sighting, so it runs on any thread.
FilterListGroups groupFilterLists(const WifiDetailResultList &records);

} // namespace Linkpace
