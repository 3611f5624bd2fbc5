// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace Linkpace {

// Marks an unknown latitude or longitude.
inline constexpr float kUnknownCoordinate = -7777777.0f;

// One speed-test server of a server list.
struct ServerInfo
{
    QString uploadurl;
    float lat = kUnknownCoordinate;
    float lon = kUnknownCoordinate;
    QString name;
    QString country;
    QString cc;
    QString sponsor;
    QString id;
    QString hostname;
    // Never from a list: the per-region defaults at the time the server was read.
    QString pingurl;
    QString downloadurl;

    bool operator==(const ServerInfo &) const = default;
};

} // namespace Linkpace
