#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace Linkpace {

struct LinkSample;

// The tray item's icon, for hosts that show no label beside it (KDE Plasma, XEmbed trays): the
// link's signal as bars and, while the rates are shown, the two rates as short lines. Compared
// before it is drawn, so a tick that changes nothing draws nothing.
struct StatusItemIcon
{
    // Bars lit, 0 to 4; absent while no network is joined.
    std::optional<int> bars;
    // "340K" and "1.2M", drawn after an up and a down arrow; empty while the rates are hidden.
    QString upload;
    QString download;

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
