// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "OutsideTextCellView.h"

namespace Linkpace {

// A network's name in its record's colour (the secondary text colour once it is gone from the
// latest scan), with a lock for a secured network. Random record colours are often too pale or
// too dark for the row: the name is drawn in the nearest shade that reads on the row's background.
class SSIDCellView final : public OutsideTextCellView
{
    Q_OBJECT

public:
    using OutsideTextCellView::OutsideTextCellView;

    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

    // What the row is painted with under the text, as the style paints it.
    static QColor rowBackground(const QStyleOptionViewItem &option);
};

} // namespace Linkpace
