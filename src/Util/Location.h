#pragma once

#include "Util/ServerInfo.h"

#include <QString>

namespace Linkpace {

// The client's position and address.
struct Location
{
    QString client_ip;
    float lat = kUnknownCoordinate;
    float lon = kUnknownCoordinate;
    QString isp;

    // Only the latitude decides.
    bool isKnown() const { return lat > kUnknownCoordinate; }

    // Metres on the Earth's surface (a sphere of the mean radius) to a point.
    double distanceTo(float latitude, float longitude) const;

    bool operator==(const Location &) const = default;
};

} // namespace Linkpace
