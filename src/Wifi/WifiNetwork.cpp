// SPDX-License-Identifier: GPL-3.0-or-later
#include "WifiNetwork.h"

#include <array>

namespace Linkpace {

// Gives each kind one bit of securityKinds. Unknown always maps to bit 31, any other kind with a
// raw value from 0 to 30 maps to bit raw (3 gives 0x8), and any other value maps to 0, which
// supportsSecurity never reports.
quint32 WifiNetwork::securityBit(CWSecurity kind)
{
    if (kind == CWSecurity::Unknown)
        return 1u << 31;
    const auto raw = qint64(kind);
    return raw >= 0 && raw < 31 ? 1u << raw : 0;
}

// Raw values 0 to 31 map to bit raw; anything else maps to 0, which supportsPHYMode never reports.
quint32 WifiNetwork::phyBit(CWPHYMode mode)
{
    const auto raw = qint64(mode);
    return raw >= 0 && raw < 32 ? 1u << raw : 0;
}

CWSecurity WifiNetwork::security() const
{
    static constexpr std::array strongestFirst {
        CWSecurity::WPA3Enterprise,
        CWSecurity::WPA3Transition,
        CWSecurity::WPA3Personal,
        CWSecurity::WPAEnterpriseMixed,
        CWSecurity::WPA2Enterprise,
        CWSecurity::WPAEnterprise,
        CWSecurity::WPAPersonalMixed,
        CWSecurity::WPA2Personal,
        CWSecurity::WPAPersonal,
        CWSecurity::DynamicWEP,
        CWSecurity::WEP,
        CWSecurity::None,
    };
    for (CWSecurity kind : strongestFirst)
        if (supportsSecurity(kind))
            return kind;
    return CWSecurity::Unknown;
}

} // namespace Linkpace
