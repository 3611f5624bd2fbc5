/*
 * Paints the SSID column. While the network still exists, the text takes the record's own colour
 * if that colour is valid, or keeps the palette's text colour otherwise. Once the network is gone,
 * the text is drawn at half opacity. A secure network also gets a 14-pixel padlock to the right of
 * its name.
 */
#include "SSIDCellView.h"

#include "Scanner/WifiListModel.h"

#include <QPainter>
#include <QPainterPath>

namespace Linkpace {

namespace {

// A padlock drawn once in the text colour of `palette`.
QIcon lockIcon(const QColor &color)
{
    // The pixmap is 28 by 28 pixels at ratio 2, so the 14 by 14 logical drawing stays sharp on
    // high-density screens.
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
    shackle.arcTo(QRectF(4.5, 1.5, 5, 5), 180, -180);
    shackle.lineTo(9.5, 7);
    painter.drawPath(shackle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(2.5, 6.5, 9, 6.5), 1.5, 1.5);
    return QIcon(picture);
}

} // namespace

void SSIDCellView::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    OutsideTextCellView::initStyleOption(option, index);
    QColor text = option->palette.color(QPalette::Text);
    // An existing network without a valid colour keeps the palette's text colour unchanged.
    if (index.data(WifiListModel::ExistRole).toBool()) {
        const QColor own = index.data(WifiListModel::ColorRole).value<QColor>();
        if (own.isValid())
            text = own;
    } else {
        text.setAlphaF(0.5f);
    }
    option->palette.setColor(QPalette::Text, text);
    if (index.data(WifiListModel::SecureRole).toBool()) {
        // The icon is built once, on the first secure cell painted, in that palette's window-text
        // colour. Every later cell reuses it.
        static const QIcon lock = lockIcon(option->palette.color(QPalette::WindowText));
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->icon = lock;
        option->decorationSize = QSize(14, 14);
        option->decorationPosition = QStyleOptionViewItem::Right;
    }
}

} // namespace Linkpace
