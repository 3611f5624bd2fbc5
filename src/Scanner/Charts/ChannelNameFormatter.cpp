// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChannelNameFormatter.h"

#include <cmath>

namespace Linkpace {

QString ChannelNameFormatter::stringForValue(double value) const
{
    // Checked before truncating: NaN, infinities and huge values have no slot.
    if (!std::isfinite(value) || value <= -1 || value >= double(m_channels.size()))
        return {};
    const int channel = m_channels[qsizetype(value)];
    if (channel > 0 && (channel % 8 != 0 || channel == 8))
        return QString::number(channel);
    return {};
}

} // namespace Linkpace
