// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SplitViewController.h"

namespace Linkpace {

// The scanner window's content: the grouping sidebar on the left, which folds (at least 240 px
// wide while shown), and the table over the charts on the right.
class HorizontalSplitViewController final : public SplitViewController
{
    Q_OBJECT

public:
    explicit HorizontalSplitViewController(QWidget *parent = nullptr)
        : SplitViewController(Qt::Horizontal, 0, 240, parent)
    { }

    QWidget *leftSplitItem() const { return widget(0); }
    QWidget *rightSplitItem() const { return widget(1); }
};

} // namespace Linkpace
