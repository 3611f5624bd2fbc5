// SPDX-License-Identifier: GPL-3.0-or-later
#include "WifiFilterType.h"

#include <array>

namespace Linkpace {

namespace {

// kTypes and kRawValues are parallel arrays in the enum's declaration order: entry i of one pairs
// with entry i of the other, and the assertion below keeps their lengths equal.
constexpr std::array kTypes = {WifiFilterType::NetworkName,  WifiFilterType::Mode,
                               WifiFilterType::ChannelWidth, WifiFilterType::SecurityPoint,
                               WifiFilterType::AccessPoint,  WifiFilterType::Vendor};
constexpr std::array kRawValues = {u"NetworkName",   u"Mode",        u"ChannelWidth",
                                   u"SecurityPoint", u"AccessPoint", u"Vendor"};
static_assert(kTypes.size() == kRawValues.size());

} // namespace

// Indexes by the enum's underlying value, which works only while kRawValues follows the enum's
// order.
QString rawValue(WifiFilterType type)
{
    return QString::fromUtf16(kRawValues[size_t(type)]);
}

// The match is exact, so "mode" yields no kind while "Mode" yields Mode.
std::optional<WifiFilterType> wifiFilterType(const QString &rawValue)
{
    for (size_t i = 0; i < kTypes.size(); ++i) {
        if (rawValue == QStringView(kRawValues[i]))
            return kTypes[i];
    }
    return std::nullopt;
}

} // namespace Linkpace
