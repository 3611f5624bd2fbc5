// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace Linkpace {

// The texts of the Wi-Fi enumerations' raw numbers (security kind, PHY mode, channel band and
// width), from one table per enumeration. Each view has a form of its own, kept side by side in
// that table so that they cannot drift apart:
//   Link     the joined link's details in the popover and the main window ("WPA2 Personal",
//            "802.11ac", "5 GHz", "80 MHz"; "Unknown MHz" for an unknown band or width);
//   Scanner  the texts a scan record keeps and the table filters compare ("WPA Personal Mixed",
//            "ac", "5 GHz", "80 MHz");
//   WifiInfo the link facade's Wi-Fi dictionary ("WPA/WPA2 Personal", "802.11ac", "5GHz",
//            "80MHz").
enum class WifiTextForm { Link, Scanner, WifiInfo };

QString securityText(qint64 security, WifiTextForm form);
QString phyModeText(qint64 mode, WifiTextForm form);
QString channelBandText(qint64 band, WifiTextForm form);
QString channelWidthText(qint64 width, WifiTextForm form);

// The link views' short security name; empty for an unknown kind.
inline QString shortSecurityName(qint64 security)
{
    return securityText(security, WifiTextForm::Link);
}

} // namespace Linkpace
