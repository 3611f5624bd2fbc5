// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace Linkpace {

struct LinkSample;

// The tray item's icon, for hosts that show no label beside it (Xfce, KDE Plasma, XEmbed trays):
// the link's signal as bars and, while the rates are shown, the busier direction's rate, large
// enough to be read at a panel's 22 pixels: the figure on top, its arrow and unit under it.
// Compared before it is drawn, so a tick that changes nothing draws nothing.
struct StatusItemIcon
{
    enum class Arrow { None, Up, Down };

    // Bars lit, 0 to 4; absent while no network is joined.
    std::optional<int> bars;
    // "340K" or "1.2M"; empty while the rates are hidden.
    QString rate;
    // Up for the sent bytes, down for the received ones (also when both are equal); none while
    // no rate is known.
    Arrow arrow = Arrow::None;

    static StatusItemIcon of(const LinkSample &sample, bool showRates);
    // Square, `size` pixels on each side.
    QImage draw(int size) const;
    bool operator==(const StatusItemIcon &) const = default;
};

// Bars lit for an RSSI in dBm: 4 from -55, 3 from -66, 2 from -77, else 1.
int signalBars(int rssi);
// A rate in four characters or fewer, binary units as the byte counts elsewhere: "0B", "512B",
// "1.2M", "340K", "12G".
QString shortRate(double bytesPerSecond);

} // namespace Linkpace
