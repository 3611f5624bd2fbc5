#pragma once

#include "OutsideTextCellView.h"

namespace Linkpace {

// A network's name in its record's colour (the secondary text colour once it is gone from the
// latest scan), with a lock for a secured network.
class SSIDCellView final : public OutsideTextCellView
{
    Q_OBJECT

public:
    using OutsideTextCellView::OutsideTextCellView;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

} // namespace Linkpace
