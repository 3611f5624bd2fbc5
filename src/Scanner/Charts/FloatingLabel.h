// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>

class QWidget;

namespace Linkpace {

// Moves a hover label to `origin` in its parent's coordinates, kept whole inside the parent.
void moveInsideParent(QWidget *label, QPointF origin);

// Qt hands a move without buttons only to a widget that tracks the mouse, and drops it there when
// that widget does not: every widget of a hovering page tracks it, so that the moves over its
// charts (and whatever else it holds) go up to the page.
void trackPointerThroughout(QWidget *page);

// A hover label lets the pointer through to the chart under it.
void letPointerThrough(QWidget *label);

} // namespace Linkpace
