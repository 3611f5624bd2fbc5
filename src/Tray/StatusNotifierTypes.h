// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDBusArgument>
#include <QDBusVariant>
#include <QImage>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantMap>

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

// One item of the item's menu on the bus (com.canonical.dbusmenu, (ia{sv}av)): its id, its
// properties and its children, each child a variant that holds an item again.
struct DBusMenuLayoutItem
{
    int id = 0;
    QVariantMap properties;
    QList<DBusMenuLayoutItem> children;
};

// An item's properties as a group read or a change signal carries them ((ia{sv})).
struct DBusMenuItemProperties
{
    int id = 0;
    QVariantMap properties;
};

// The properties an item lost ((ias)).
struct DBusMenuItemPropertyNames
{
    int id = 0;
    QStringList names;
};

// One event of a group ((isvu)).
struct DBusMenuEvent
{
    int id = 0;
    QString eventId;
    QDBusVariant data;
    uint timestamp = 0;
};

// Makes all of them known to Qt D-Bus; call before an object that uses them is exported or read.
void registerStatusNotifierTypes();

QDBusArgument &operator<<(QDBusArgument &argument, const StatusNotifierPixmap &pixmap);
const QDBusArgument &operator>>(const QDBusArgument &argument, StatusNotifierPixmap &pixmap);
QDBusArgument &operator<<(QDBusArgument &argument, const StatusNotifierToolTip &toolTip);
const QDBusArgument &operator>>(const QDBusArgument &argument, StatusNotifierToolTip &toolTip);
QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuLayoutItem &item);
const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuLayoutItem &item);
QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuItemProperties &item);
const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuItemProperties &item);
QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuItemPropertyNames &item);
const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuItemPropertyNames &item);
QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuEvent &event);
const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuEvent &event);

} // namespace Linkpace

Q_DECLARE_METATYPE(Linkpace::StatusNotifierPixmap)
Q_DECLARE_METATYPE(Linkpace::StatusNotifierToolTip)
Q_DECLARE_METATYPE(Linkpace::DBusMenuLayoutItem)
Q_DECLARE_METATYPE(Linkpace::DBusMenuItemProperties)
Q_DECLARE_METATYPE(Linkpace::DBusMenuItemPropertyNames)
Q_DECLARE_METATYPE(Linkpace::DBusMenuEvent)
