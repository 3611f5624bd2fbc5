// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Charts/ChartEntry.h"

#include <QList>

namespace Linkpace {

// Where a network stands on the channel spectrum: the axis slots of each band and the trapezoid
// of one network (its feet and top corners, in slot x and plotted signal y).
namespace SpectrumCurve {

inline constexpr qint64 kBand24GHz = 1;
inline constexpr qint64 kBand5GHz = 2;
// Inward offset of a curve's top corners and outward offset of its feet, in channel units.
inline constexpr double kCornerOffset = 0.2;
inline constexpr double kEdgeOffset = 0.1;

// The channel labelled at each slot of the band's axis (0: no label): 21 slots on 2.4 GHz,
// 37 on 5 GHz. Empty for another band.
const QList<int> &channels(qint64 band);

// The channel number at the middle of a network's whole channel: its primary channel for 20 MHz
// or an unknown width, else the middle of the 5 GHz block of that width that holds the primary
// (40: 36-40, 44-48, ...; 80: 36-48, 52-64, ...; 160: 36-64, 100-128, ...). The records carry no
// secondary-channel offset, so a 2.4 GHz 40 MHz channel takes its secondary above where that
// fits (primary 1 to 9) and below otherwise.
double centreChannel(qint64 band, qint64 channel, qint64 width);

// The four points of a network's curve on its band's chart, centred on its centre channel. A
// width outside the known ones (0 unknown, 1...4 for 20...160 MHz) counts as unknown: two
// channel units.
QList<ChartEntry> curve(qint64 band, qint64 channel, qint64 width, qint64 rssi);

// Whether any of a curve lies on its band's axis, between slot 0 and the last slot's end.
bool isOnAxis(qint64 band, const QList<ChartEntry> &curve);

// The slot a 5 GHz name label is centred on: the first labelled slot at or above the channel,
// or -1 when there is none.
int labelSlot5GHz(qint64 channel);

} // namespace SpectrumCurve
} // namespace Linkpace
