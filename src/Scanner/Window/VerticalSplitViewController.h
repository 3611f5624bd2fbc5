// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SplitViewController.h"

namespace Linkpace {

// The right-hand side of the scanner window: the network table on top, and under it the chart
// pane, which folds (at least 360 px high while shown).
class VerticalSplitViewController final : public SplitViewController
{
    Q_OBJECT

public:
    explicit VerticalSplitViewController(QWidget *parent = nullptr)
        : SplitViewController(Qt::Vertical, 1, 360, parent)
    { }

    QWidget *topSplitItem() const { return widget(0); }
    QWidget *bottomSplitItem() const { return widget(1); }
};

} // namespace Linkpace
