// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Charts/AxisValueFormatter.h"

#include <QList>

namespace Linkpace {

// The channel axis of a spectrum chart: each whole x is a slot holding the channel to label there
// (0 for none). Channels that are multiples of 8 (other than 8 itself) stay unlabelled, so the
// 5 GHz axis is not crowded.
class ChannelNameFormatter final : public AxisValueFormatter
{
public:
    explicit ChannelNameFormatter(QList<int> channels) : m_channels(std::move(channels)) { }

    QString stringForValue(double value) const override;

private:
    QList<int> m_channels;
};

} // namespace Linkpace
