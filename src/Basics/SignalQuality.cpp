// SPDX-License-Identifier: GPL-3.0-or-later
#include "SignalQuality.h"

#include "LocalizedText.h"

namespace Linkpace {

QString localizedSignalQualityString(int rssi)
{
    // Each threshold is inclusive: -29 is Excellent, -30 Strong, -69 Fair, -70 Weak, -84 Weak and
    // -85 Bad.
    const char *key = rssi >= -29 ? "Charts.Detail.Quality.Excellent"
        : rssi >= -49             ? "Charts.Detail.Quality.Strong"
        : rssi >= -59             ? "Charts.Detail.Quality.Good"
        : rssi >= -69             ? "Charts.Detail.Quality.Fair"
        : rssi >= -84             ? "Charts.Detail.Quality.Weak"
                                  : "Charts.Detail.Quality.Bad";
    // The keys are plain ASCII, so Latin-1 decoding is exact. A key that has no translation is
    // shown as it is.
    return Localizable::text(QString::fromLatin1(key));
}

} // namespace Linkpace
