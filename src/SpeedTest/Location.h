// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ServerInfo.h"

#include <QString>

namespace Linkpace {

// The client's position and address.
struct Location
{
    QString client_ip;
    float lat = kUnknownCoordinate;
    float lon = kUnknownCoordinate;
    QString isp;

    // A position with either coordinate unread is no position: distances from it would be
    // made up.
    bool isKnown() const { return lat > kUnknownCoordinate && lon > kUnknownCoordinate; }

    // Metres on the Earth's surface (a sphere of the mean radius) to a point.
    double distanceTo(float latitude, float longitude) const;

    bool operator==(const Location &) const = default;
};

} // namespace Linkpace
