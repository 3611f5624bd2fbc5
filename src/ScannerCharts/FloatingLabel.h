#pragma once

#include <QPointF>

class QWidget;

namespace Linkpace {

// Moves a hover label to `origin` in its parent's coordinates, kept whole inside the parent.
void moveInsideParent(QWidget *label, QPointF origin);

} // namespace Linkpace
