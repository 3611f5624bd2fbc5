// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

namespace Linkpace {

// The latest signal: a gauge (its value and, fainter, the maximum seen) and the
// RSSI as "-52 dBm".
class RatioCellView final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int kLabelWidth = 58;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

} // namespace Linkpace
