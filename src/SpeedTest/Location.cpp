// SPDX-License-Identifier: GPL-3.0-or-later
#include "Location.h"

#include <cmath>
#include <numbers>

namespace Linkpace {

double Location::distanceTo(float latitude, float longitude) const
{
    // Mean Earth radius in metres.
    constexpr double kEarthRadius = 6371008.8;
    constexpr double kRadians = std::numbers::pi / 180.0;
    const double phi1 = double(lat) * kRadians;
    const double phi2 = double(latitude) * kRadians;
    const double dPhi = phi2 - phi1;
    const double dLambda = (double(longitude) - double(lon)) * kRadians;
    // The haversine term. It is capped at 1 because rounding can push it just above 1, and asin is
    // defined only up to 1.
    const double h = std::sin(dPhi / 2) * std::sin(dPhi / 2)
        + std::cos(phi1) * std::cos(phi2) * std::sin(dLambda / 2) * std::sin(dLambda / 2);
    return 2 * kEarthRadius * std::asin(std::sqrt(std::min(1.0, h)));
}

} // namespace Linkpace
