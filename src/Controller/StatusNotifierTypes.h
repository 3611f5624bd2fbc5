#pragma once

#include <QByteArray>
#include <QDBusArgument>
#include <QImage>
#include <QList>
#include <QMetaType>
#include <QString>

namespace Linkpace {

// One picture of a StatusNotifierItem's icon on the bus (a(iiay)): ARGB32 pixels in network byte
// order, row after row.
struct StatusNotifierPixmap
{
    int width = 0;
    int height = 0;
    QByteArray bytes;

    static StatusNotifierPixmap fromImage(const QImage &image);
    QImage toImage() const;
    bool operator==(const StatusNotifierPixmap &) const = default;
};

// A StatusNotifierItem's tooltip on the bus ((sa(iiay)ss)): an icon, a title and a body that
// hosts render as markup.
struct StatusNotifierToolTip
{
    QString iconName;
    QList<StatusNotifierPixmap> icon;
    QString title;
    QString body;
    bool operator==(const StatusNotifierToolTip &) const = default;
};

// Makes both known to Qt D-Bus; call before an object that uses them is exported or read.
void registerStatusNotifierTypes();

QDBusArgument &operator<<(QDBusArgument &argument, const StatusNotifierPixmap &pixmap);
const QDBusArgument &operator>>(const QDBusArgument &argument, StatusNotifierPixmap &pixmap);
QDBusArgument &operator<<(QDBusArgument &argument, const StatusNotifierToolTip &toolTip);
const QDBusArgument &operator>>(const QDBusArgument &argument, StatusNotifierToolTip &toolTip);

} // namespace Linkpace

Q_DECLARE_METATYPE(Linkpace::StatusNotifierPixmap)
Q_DECLARE_METATYPE(Linkpace::StatusNotifierToolTip)
