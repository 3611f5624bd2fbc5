// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SpeedTestChart.h"

namespace Linkpace {

// The speed chart of the download phase, filled in the system's green.
class SpeedTestDownloadChart final : public SpeedTestChart
{
    Q_OBJECT

public:
    explicit SpeedTestDownloadChart(QWidget *parent = nullptr) : SpeedTestChart(parent)
    {
        line()->setFillColor(systemGreen());
    }
};

} // namespace Linkpace
