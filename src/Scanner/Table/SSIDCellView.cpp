// SPDX-License-Identifier: GPL-3.0-or-later
#include "SSIDCellView.h"

#include "Basics/Color.h"
#include "Scanner/Records/WifiListModel.h"

#include <QPainter>
#include <QPainterPath>

namespace Linkpace {

namespace {

// A padlock drawn once in the text colour of `palette`.
QIcon lockIcon(const QColor &color)
{
    // The pixmap is drawn at twice the size with a device pixel ratio of 2, so the icon is sharp
    // on high-density screens. The coordinates below are in the 14-unit logical space.
    QPixmap picture(QSize(14, 14) * 2);
    picture.setDevicePixelRatio(2);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.6));
    painter.setBrush(Qt::NoBrush);
    QPainterPath shackle;
    shackle.moveTo(4.5, 7);
    shackle.lineTo(4.5, 4.5);
    // The arc runs from the left leg over the top to the right leg, closing the shackle above the
    // body.
    shackle.arcTo(QRectF(4.5, 1.5, 5, 5), 180, -180);
    shackle.lineTo(9.5, 7);
    painter.drawPath(shackle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // The filled rounded body covers the lower ends of the shackle's legs.
    painter.drawRoundedRect(QRectF(2.5, 6.5, 9, 6.5), 1.5, 1.5);
    return QIcon(picture);
}

QPalette::ColorGroup colorGroup(const QStyleOptionViewItem &option)
{
    // A disabled state takes precedence. Otherwise an active window uses Normal colours and an
    // inactive one uses Inactive.
    if (!(option.state & QStyle::State_Enabled))
        return QPalette::Disabled;
    return option.state & QStyle::State_Active ? QPalette::Normal : QPalette::Inactive;
}

} // namespace

QColor SSIDCellView::rowBackground(const QStyleOptionViewItem &option)
{
    // The checks follow the paint order: the selection highlight first, then any background brush
    // the model supplies, then the base or alternate base colour.
    const QPalette::ColorGroup group = colorGroup(option);
    if (option.state & QStyle::State_Selected)
        return option.palette.color(group, QPalette::Highlight);
    if (option.backgroundBrush.style() != Qt::NoBrush)
        return option.backgroundBrush.color();
    return option.palette.color(group,
                                option.features & QStyleOptionViewItem::Alternate
                                    ? QPalette::AlternateBase
                                    : QPalette::Base);
}

void SSIDCellView::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // The base setup runs first, so state, palette and features are filled in before the group and
    // background are read from them.
    OutsideTextCellView::initStyleOption(option, index);
    const QPalette::ColorGroup group = colorGroup(*option);
    const QColor background = rowBackground(*option);
    QColor text = option->palette.color(group, QPalette::Text);
    // A record still in the scan takes its own colour when that colour is valid. A record gone
    // from the scan keeps the palette's text colour at half opacity.
    if (index.data(WifiListModel::ExistRole).toBool()) {
        const QColor own = index.data(WifiListModel::ColorRole).value<QColor>();
        if (own.isValid())
            text = own;
    } else {
        text.setAlphaF(0.5f);
    }
    // A selected row shows the selection's text colour, as every other cell does.
    const QColor ink = option->state & QStyle::State_Selected
        ? option->palette.color(group, QPalette::HighlightedText)
        : text;
    // The chosen ink is adjusted against the actual row background. Both Text and HighlightedText
    // are set, so the style uses it whether or not the row is selected.
    const QColor readable = Color::readableOn(ink, background);
    option->palette.setColor(group, QPalette::Text, readable);
    option->palette.setColor(group, QPalette::HighlightedText, readable);
    if (index.data(WifiListModel::SecureRole).toBool()) {
        // Built once, on the first secured row, from that row's WindowText colour, and then shared
        // by all later rows.
        static const QIcon lock = lockIcon(option->palette.color(QPalette::WindowText));
        // HasDecoration has to be set for the style to draw the icon. The icon is placed right of
        // the name at 14×14, the pixmap's logical size.
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->icon = lock;
        option->decorationSize = QSize(14, 14);
        option->decorationPosition = QStyleOptionViewItem::Right;
    }
}

} // namespace Linkpace
