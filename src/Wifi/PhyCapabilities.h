// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "InformationElements.h"
#include "WifiEnumerations.h"

namespace Linkpace::BssParser {

// The PHY modes a BSS offers in its band, as WifiNetwork's PHY bits: from its rates and the
// presence of the HT, VHT, HE and EHT capabilities.
quint32 phyModes(const Elements &elements, CWChannelBand band);

// The highest data rate in Mbit/s that the HE capabilities' receive maps allow in this band; the
// body is one splitElements kept, so the 80 MHz maps are there.
double heMaxRate(const QByteArray &capabilities, CWChannelBand band);

// The same for the EHT capabilities; which of their sets are there, and the widths up to 80 MHz,
// the HE capabilities' width set says (`he`, when present).
double ehtMaxRate(const QByteArray &capabilities, const QByteArray *he, CWChannelBand band);

} // namespace Linkpace::BssParser
