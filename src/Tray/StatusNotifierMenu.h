// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "StatusNotifierTypes.h"

#include <QDBusContext>
#include <QDBusError>
#include <QObject>
#include <QPointer>

#include <functional>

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
    Q_SCRIPTABLE QList<Linkpace::DBusMenuItemProperties>
    GetGroupProperties(const QList<int> &ids, const QStringList &propertyNames);
    Q_SCRIPTABLE QDBusVariant GetProperty(int id, const QString &name);
    Q_SCRIPTABLE void Event(int id, const QString &eventId, const QDBusVariant &data,
                            uint timestamp);
    Q_SCRIPTABLE QList<int> EventGroup(const QList<Linkpace::DBusMenuEvent> &events);
    Q_SCRIPTABLE bool AboutToShow(int id);
    Q_SCRIPTABLE QList<int> AboutToShowGroup(const QList<int> &ids, QList<int> &idErrors);

Q_SIGNALS:
    Q_SCRIPTABLE void
    ItemsPropertiesUpdated(const QList<Linkpace::DBusMenuItemProperties> &updatedProps,
                           const QList<Linkpace::DBusMenuItemPropertyNames> &removedProps);
    Q_SCRIPTABLE void LayoutUpdated(uint revision, int parent);

private:
    // Builds the menu anew and tells the panels what changed; true when the layout did.
    bool rebuild();
    bool knows(int id) const { return id >= 0 && id <= m_actions.size(); }
    // Refuses a call that names more ids or property names than the menu could answer.
    bool withinBounds(qsizetype ids, qsizetype propertyNames = 0) const;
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
