// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "InformationElements.h"

namespace Linkpace::BssParser {

// The kinds of security a BSS offers, as WifiNetwork's security bits: from the RSN element and
// the older WPA vendor element, or else from the capability's privacy bit (WEP or none).
quint32 securityKinds(const Elements &elements, quint16 capability);

} // namespace Linkpace::BssParser
