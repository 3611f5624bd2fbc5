// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorCellView.h"

#include "Scanner/Records/WifiListModel.h"

#include <QPainter>

namespace Linkpace {

// The default cell is painted first, and the colour then covers it with a 2 px inset on each side.
// When ColorRole holds no valid colour, the default cell stays as painted.
void ColorCellView::paint(QPainter *painter, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    const QColor color = index.data(WifiListModel::ColorRole).value<QColor>();
    if (color.isValid())
        painter->fillRect(option.rect.adjusted(2, 2, -2, -2), color);
}

} // namespace Linkpace
