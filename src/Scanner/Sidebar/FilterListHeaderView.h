// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

#include <optional>

namespace Linkpace {

// Paints the sidebar's rows: a group's row as a header (its caption, and its number of values
// at the right edge unless it has none); a value's row as a plain, elided line of text.
class FilterListHeaderView final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // What a group's count shows; nothing (hidden) for a group without values.
    static std::optional<QString> filterCount(const QModelIndex &group);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

} // namespace Linkpace
