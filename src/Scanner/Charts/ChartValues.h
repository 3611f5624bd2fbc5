// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Scanner/Records/WifiDetailResultHandler.h"

#include <QColor>
#include <QSet>

#include <optional>

namespace Linkpace {

// How the scan records become chart values, with records that break their own rules kept
// drawable: signal is plotted as dBm + 100, so the y axes run from 0 to 100.

// An RSSI outside -100...0 dBm is drawn at the nearer end.
double plottedSignal(qint64 rssi);

// The whole dBm of a mean signal, truncated toward zero; absent for a mean that is not a finite
// number or lies outside what a whole number holds (truncating those is undefined).
std::optional<qint64> truncatedSignal(double mean);

// A record's display colour at the given alpha; grey when its text is no colour.
QColor displayColor(const WifiDetailResult &record, double alpha);

// A record's colour as the charts lay it on their black plot at its alpha (lines, fills,
// names): the nearest lighter shade of it that, laid so, reads there at 3:1, WCAG's least for
// graphics (the random colours go down to #111111). A faint line (alpha below 0.5) is there to
// recede: it takes the shade that reads when opaque, at its alpha. The stored colour and the
// table's swatch stay as they are.
QColor plotColor(const QColor &own);

// The selected records, to ask whether a record is one of them: the same record, not one of
// equal contents. A set: with thousands selected, searching the list for each shown record
// took longer than drawing.
QSet<const WifiDetailResult *> selectionOf(const WifiDetailResultList &selected);

} // namespace Linkpace

namespace Linkpace {

// A number as the value label shows it: its shortest decimal form, always with a fraction
// ("-65.0", "39.5").
QString shortestDecimal(double value);

} // namespace Linkpace

class QFontMetrics;

namespace Linkpace {

// A name from outside (SSID, BSSID) as a chart shows it: made safe by displayText and elided to
// the width it has. Shown as plain text only.
QString elidedName(const QString &outside, const QFontMetrics &metrics, int width);

} // namespace Linkpace
