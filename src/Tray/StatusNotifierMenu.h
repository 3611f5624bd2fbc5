// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "StatusNotifierTypes.h"

#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QAction;
class QMenu;

namespace Linkpace {

// The tray item's menu on the session bus (com.canonical.dbusmenu), for the panels that show an
// item's menu themselves on a right click. It mirrors a QMenu that `factory` builds: the menu is
// built anew whenever a panel is about to show it, so its check marks say what holds then, and
// the panel is told what changed. Items keep their ids while the layout keeps its shape.
// Any client on the bus may call it: a call answers each item once, whatever it repeats, and one
// that names more items or properties than the menu could ever hold is refused.
class StatusNotifierMenu final : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    // Written out: the group calls take their call whole (below), which Qt would describe as
    // taking nothing.
    Q_CLASSINFO("D-Bus Introspection",
                "  <interface name=\"com.canonical.dbusmenu\">\n"
                "    <property name=\"Version\" type=\"u\" access=\"read\"/>\n"
                "    <property name=\"TextDirection\" type=\"s\" access=\"read\"/>\n"
                "    <property name=\"Status\" type=\"s\" access=\"read\"/>\n"
                "    <signal name=\"ItemsPropertiesUpdated\">\n"
                "      <arg name=\"updatedProps\" type=\"a(ia{sv})\"/>\n"
                "      <arg name=\"removedProps\" type=\"a(ias)\"/>\n"
                "    </signal>\n"
                "    <signal name=\"LayoutUpdated\">\n"
                "      <arg name=\"revision\" type=\"u\"/>\n"
                "      <arg name=\"parent\" type=\"i\"/>\n"
                "    </signal>\n"
                "    <method name=\"GetLayout\">\n"
                "      <arg name=\"parentId\" type=\"i\" direction=\"in\"/>\n"
                "      <arg name=\"recursionDepth\" type=\"i\" direction=\"in\"/>\n"
                "      <arg name=\"propertyNames\" type=\"as\" direction=\"in\"/>\n"
                "      <arg name=\"revision\" type=\"u\" direction=\"out\"/>\n"
                "      <arg name=\"layout\" type=\"(ia{sv}av)\" direction=\"out\"/>\n"
                "    </method>\n"
                "    <method name=\"GetGroupProperties\">\n"
                "      <arg name=\"ids\" type=\"ai\" direction=\"in\"/>\n"
                "      <arg name=\"propertyNames\" type=\"as\" direction=\"in\"/>\n"
                "      <arg name=\"properties\" type=\"a(ia{sv})\" direction=\"out\"/>\n"
                "    </method>\n"
                "    <method name=\"GetProperty\">\n"
                "      <arg name=\"id\" type=\"i\" direction=\"in\"/>\n"
                "      <arg name=\"name\" type=\"s\" direction=\"in\"/>\n"
                "      <arg name=\"value\" type=\"v\" direction=\"out\"/>\n"
                "    </method>\n"
                "    <method name=\"Event\">\n"
                "      <arg name=\"id\" type=\"i\" direction=\"in\"/>\n"
                "      <arg name=\"eventId\" type=\"s\" direction=\"in\"/>\n"
                "      <arg name=\"data\" type=\"v\" direction=\"in\"/>\n"
                "      <arg name=\"timestamp\" type=\"u\" direction=\"in\"/>\n"
                "    </method>\n"
                "    <method name=\"EventGroup\">\n"
                "      <arg name=\"events\" type=\"a(isvu)\" direction=\"in\"/>\n"
                "      <arg name=\"idErrors\" type=\"ai\" direction=\"out\"/>\n"
                "    </method>\n"
                "    <method name=\"AboutToShow\">\n"
                "      <arg name=\"id\" type=\"i\" direction=\"in\"/>\n"
                "      <arg name=\"needUpdate\" type=\"b\" direction=\"out\"/>\n"
                "    </method>\n"
                "    <method name=\"AboutToShowGroup\">\n"
                "      <arg name=\"ids\" type=\"ai\" direction=\"in\"/>\n"
                "      <arg name=\"updatesNeeded\" type=\"ai\" direction=\"out\"/>\n"
                "      <arg name=\"idErrors\" type=\"ai\" direction=\"out\"/>\n"
                "    </method>\n"
                "  </interface>\n")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)

public:
    using Factory = std::function<QMenu *()>;

    // The most items the menu shows, ids 1 to kMaxItems; a call may name each and the menu (0).
    static constexpr int kMaxItems = 64;
    // More property names than any item has, even as other panels name them.
    static constexpr int kMaxPropertyNames = 32;

    explicit StatusNotifierMenu(QObject *parent = nullptr);
    ~StatusNotifierMenu() override;

    // Builds the menu at once; a factory that answers none gives an empty menu.
    void setFactory(Factory factory);

    uint version() const { return 3; }
    QString textDirection() const;
    QString status() const { return QStringLiteral("normal"); }

public Q_SLOTS:
    Q_SCRIPTABLE uint GetLayout(int parentId, int recursionDepth, const QStringList &propertyNames,
                                Linkpace::DBusMenuLayoutItem &layout);
    Q_SCRIPTABLE QDBusVariant GetProperty(int id, const QString &name);
    Q_SCRIPTABLE void Event(int id, const QString &eventId, const QDBusVariant &data,
                            uint timestamp);
    Q_SCRIPTABLE bool AboutToShow(int id);
    // The group calls take their call whole, its arrays as they came: Qt reads an array only
    // when asked, so one longer than the menu could hold is refused unread.
    // (ai ids, as propertyNames) → a(ia{sv}) properties
    Q_SCRIPTABLE void GetGroupProperties(const QDBusMessage &call);
    // (a(isvu) events) → ai idErrors
    Q_SCRIPTABLE void EventGroup(const QDBusMessage &call);
    // (ai ids) → ai updatesNeeded, ai idErrors
    Q_SCRIPTABLE void AboutToShowGroup(const QDBusMessage &call);

Q_SIGNALS:
    Q_SCRIPTABLE void
    ItemsPropertiesUpdated(const QList<Linkpace::DBusMenuItemProperties> &updatedProps,
                           const QList<Linkpace::DBusMenuItemPropertyNames> &removedProps);
    Q_SCRIPTABLE void LayoutUpdated(uint revision, int parent);

private:
    // Builds the menu anew and tells the panels what changed; true when the layout did.
    bool rebuild();
    bool knows(int id) const { return id >= 0 && id <= m_actions.size(); }
    // Refuses a call that names more property names than any item has.
    bool withinBounds(const QStringList &propertyNames) const;
    // The ids or events of a group call, read no further than the menu could hold; refused and
    // absent when the call is no such call, or names more.
    template<typename T>
    std::optional<QList<T>> groupOf(const QDBusMessage &call, const QString &signature) const;
    void answer(const QDBusMessage &call, const QVariantList &arguments) const;
    // Of a known id.
    QVariantMap properties(int id, const QStringList &names = {}) const;
    // An error reply to the call being answered, when it came over the bus.
    void refuse(const QString &message,
                QDBusError::ErrorType error = QDBusError::InvalidArgs) const;
    // Runs a click on the item after the reply has gone: an action may open a window.
    bool click(int id, const QString &eventId);

    Factory m_factory;
    QPointer<QMenu> m_menu;
    // The items as a panel sees them: ids 1… in order; 0 is the menu itself.
    QList<QPointer<QAction>> m_actions;
    QList<QVariantMap> m_shown;
    uint m_revision = 1;
};

} // namespace Linkpace
