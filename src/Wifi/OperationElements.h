// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "InformationElements.h"
#include "WifiEnumerations.h"

namespace Linkpace::BssParser {

// The width of a BSS's channel from its operation elements: EHT's where it states one, HE's in
// the 6 GHz band, else HT's and (in the 5 GHz band) VHT's.
CWChannelWidth channelWidth(const Elements &elements, CWChannelBand band);

} // namespace Linkpace::BssParser
