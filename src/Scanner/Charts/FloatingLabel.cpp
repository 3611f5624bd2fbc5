// SPDX-License-Identifier: GPL-3.0-or-later
#include "FloatingLabel.h"

#include <QWidget>

#include <algorithm>
#include <climits>
#include <cmath>

namespace Linkpace {

void moveInsideParent(QWidget *label, QPointF origin)
{
    const QWidget *parent = label->parentWidget();
    // With no parent there is no upper bound. A label larger than its parent gets a bound of 0 and
    // sits at the top or left edge. Example: a parent 300 wide and a label 60 wide allow x from 0
    // to 240.
    const int maxX = parent ? std::max(parent->width() - label->width(), 0) : INT_MAX;
    const int maxY = parent ? std::max(parent->height() - label->height(), 0) : INT_MAX;
    // Coordinates are rounded to the nearest pixel before clamping.
    label->move(std::clamp(int(std::lround(origin.x())), 0, maxX),
                std::clamp(int(std::lround(origin.y())), 0, maxY));
    // Raised so it draws above its sibling charts.
    label->raise();
}

void trackPointerThroughout(QWidget *page)
{
    page->setMouseTracking(true);
    // `findChildren` is recursive, but it reaches only the widgets that exist at the time of the
    // call.
    for (QWidget *child : page->findChildren<QWidget *>())
        child->setMouseTracking(true);
}

void letPointerThrough(QWidget *label)
{
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
}

} // namespace Linkpace
