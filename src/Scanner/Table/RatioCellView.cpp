// SPDX-License-Identifier: GPL-3.0-or-later
#include "RatioCellView.h"

#include "ProgressView.h"
#include "Scanner/Records/WifiListModel.h"

#include <QApplication>
#include <QPainter>

namespace Linkpace {

void RatioCellView::paint(QPainter *painter, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // The style draws the cell's background and selection with the text cleared, so the default
    // label does not appear under the gauge.
    background.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    const QRect content = option.rect.adjusted(4, 0, -4, 0);
    // The gauge leaves kLabelWidth free at the right for the label. For a 200 px cell, content is
    // 192 px wide and the gauge 134 px.
    QRectF gauge = content.adjusted(0, 0, -kLabelWidth, 0);
    ProgressView::Style look = ProgressView::Style::standard(option.palette);
    // A 6 px bar instead of the standard 10 keeps the gauge thin inside a table row.
    look.barThickness = 6;
    ProgressView::draw(*painter, gauge, look, index.data(WifiListModel::GaugeValueRole).toDouble(),
                       index.data(WifiListModel::GaugeMaxRole).toDouble());

    // The label is right-aligned across the whole content rect, so it falls in the strip the gauge
    // left free. Its pen follows the selection so the text stays readable on the highlight.
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(option.font);
    painter->drawText(content, Qt::AlignRight | Qt::AlignVCenter, index.data().toString());
    painter->restore();
}

} // namespace Linkpace
