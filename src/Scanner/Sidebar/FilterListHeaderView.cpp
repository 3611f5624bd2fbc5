// SPDX-License-Identifier: GPL-3.0-or-later
#include "FilterListHeaderView.h"

#include "Scanner/Records/FilterListOutlineModel.h"

#include <QApplication>
#include <QPainter>

namespace Linkpace {

namespace {
// Added on each side of the count's text, so a count whose text measures 14 px gets a badge 26 px
// wide; also the gap kept between the badge and the caption.
constexpr int kCountPadding = 6; // inside the count's rounded badge, left and right
} // namespace

// Reads FilterCountRole as an int. A missing or non-numeric value converts to 0, so it hides the
// badge just as a real zero does; a count of 12 gives "12".
std::optional<QString> FilterListHeaderView::filterCount(const QModelIndex &group)
{
    const int count = group.data(FilterListOutlineModel::FilterCountRole).toInt();
    if (count == 0)
        return std::nullopt;
    return QString::number(count);
}

void FilterListHeaderView::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    // Only top-level rows, which have no valid parent, are headers. Value rows get the default
    // painting, including the selection highlight.
    if (index.parent().isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }

    // A header: small bold caption in the secondary text colour, never a selection highlight.
    QStyleOptionViewItem header = option;
    initStyleOption(&header, index);
    // The save and restore pair brackets the font, pen, brush and antialiasing changes below, so
    // the next row gets the painter as it was handed in.
    painter->save();
    QFont font = header.font;
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 0.9);
    painter->setFont(font);
    const QFontMetrics metrics(font);
    QRect area = header.rect.adjusted(4, 0, -4, 0);

    if (const auto count = filterCount(index)) {
        const int width = metrics.horizontalAdvance(*count) + 2 * kCountPadding;
        const int height = metrics.height();
        // The badge is right-aligned in the inset area and vertically centred. A corner radius of
        // half the height makes both ends fully round.
        const QRect badge(area.right() - width, area.center().y() - height / 2, width, height);
        QColor fill = header.palette.color(QPalette::WindowText);
        fill.setAlphaF(0.12f);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawRoundedRect(badge, height / 2.0, height / 2.0);
        painter->setPen(header.palette.color(QPalette::WindowText));
        painter->drawText(badge, Qt::AlignCenter, *count);
        // The caption stops kCountPadding short of the badge, so even a long caption, once elided,
        // does not run into the count.
        area.setRight(badge.left() - kCountPadding);
    }

    QColor caption = header.palette.color(QPalette::WindowText);
    caption.setAlphaF(0.6f);
    painter->setPen(caption);
    // Elided to whatever width is left of the area; with a badge present this is narrower than the
    // row.
    const QString text = metrics.elidedText(header.text, Qt::ElideRight, area.width());
    painter->drawText(area, int(Qt::AlignLeft | Qt::AlignVCenter), text);
    painter->restore();
}

} // namespace Linkpace
