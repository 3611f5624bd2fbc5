// SPDX-License-Identifier: GPL-3.0-or-later
#include "CustomXibView.h"

#include <QGridLayout>

namespace Linkpace {

void pinViewTo(QWidget *view, QWidget *parent)
{
    if (view->parentWidget() != parent)
        view->setParent(parent);
    QLayout *layout = parent->layout();
    if (!layout) {
        layout = new QGridLayout(parent);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    // Views pinned to one parent share its one cell, as they would share its edges.
    if (auto *grid = qobject_cast<QGridLayout *>(layout))
        grid->addWidget(view, 0, 0);
    else
        layout->addWidget(view);
    view->setVisible(true);
}

} // namespace Linkpace
