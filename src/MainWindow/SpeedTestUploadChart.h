// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SpeedTestChart.h"

namespace Linkpace {

// The speed chart of the upload phase, filled in the system's orange.
class SpeedTestUploadChart final : public SpeedTestChart
{
    Q_OBJECT

public:
    explicit SpeedTestUploadChart(QWidget *parent = nullptr) : SpeedTestChart(parent)
    {
        line()->setFillColor(systemOrange());
    }
};

} // namespace Linkpace
