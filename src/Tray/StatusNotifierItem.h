// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "StatusNotifierMenu.h"
#include "StatusNotifierTypes.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QPoint>

namespace Linkpace {

// The tray item on the session bus (org.kde.StatusNotifierItem), with the Ayatana label beside
// it. It is told to the StatusNotifierWatcher when made and again whenever the watcher's owner
// changes (a panel restarted). Every New… signal goes out only when its property changed.
class StatusNotifierItem final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconName READ iconName)
    Q_PROPERTY(QList<Linkpace::StatusNotifierPixmap> IconPixmap READ iconPixmap)
    Q_PROPERTY(Linkpace::StatusNotifierToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QString XAyatanaLabel READ label)
    Q_PROPERTY(QString XAyatanaLabelGuide READ labelGuide)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)

public:
    static inline const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
    static inline const QString kObjectPath = QStringLiteral("/StatusNotifierItem");
    static inline const QString kMenuPath = QStringLiteral("/MenuBar");

    // Exported on `bus` under a name of its own; passive (hidden) until told otherwise.
    explicit StatusNotifierItem(QDBusConnection bus, QObject *parent = nullptr);
    ~StatusNotifierItem() override;

    QString serviceName() const { return m_serviceName; }
    // A watcher is on the bus and has not refused the item: a panel shows it, or will once the
    // registration is answered.
    bool hasWatcher() const { return m_hasWatcher; }

    QString id() const;
    QString category() const { return QStringLiteral("Hardware"); }
    QString title() const { return m_title; }
    QString status() const
    {
        return m_active ? QStringLiteral("Active") : QStringLiteral("Passive");
    }
    int windowId() const { return 0; }
    QString iconName() const { return QString(); } // the pixmaps are the icon
    QList<StatusNotifierPixmap> iconPixmap() const { return m_icon; }
    StatusNotifierToolTip toolTip() const;
    bool itemIsMenu() const { return false; }
    QString label() const { return m_label; }
    QString labelGuide() const { return m_labelGuide; }
    // Where the item's menu is, for the panels that show it on a right click.
    QDBusObjectPath menu() const { return QDBusObjectPath(kMenuPath); }

    void setActive(bool active);
    void setTitle(const QString &title);
    void setIcon(const QList<StatusNotifierPixmap> &icon);
    // `body` is markup: escape outside text in it.
    void setToolTipBody(const QString &body);
    void setLabel(const QString &label, const QString &guide);
    // The menu a panel shows for the item, built anew whenever it is about to show it.
    void setMenu(StatusNotifierMenu::Factory factory) { m_menu.setFactory(std::move(factory)); }

public Q_SLOTS:
    Q_SCRIPTABLE void Activate(int x, int y);
    Q_SCRIPTABLE void SecondaryActivate(int x, int y);
    Q_SCRIPTABLE void ContextMenu(int x, int y);
    Q_SCRIPTABLE void Scroll(int, const QString &) { }

Q_SIGNALS:
    // A click on the item at a point of the screen; null (0, 0) when the host does not know
    // where, or named a point beyond any desktop.
    void activated(const QPoint &point);
    // A watcher came, refused the item or went away.
    void watcherChanged(bool hasWatcher);

    Q_SCRIPTABLE void NewTitle();
    Q_SCRIPTABLE void NewIcon();
    Q_SCRIPTABLE void NewToolTip();
    Q_SCRIPTABLE void NewStatus(const QString &status);
    Q_SCRIPTABLE void XAyatanaNewLabel(const QString &label, const QString &guide);

private:
    void registerWithWatcher();
    void setHasWatcher(bool hasWatcher);

    QDBusConnection m_bus;
    QString m_serviceName;
    bool m_exported = false;
    bool m_hasWatcher = false;
    QDBusServiceWatcher m_watcher;

    QString m_title;
    bool m_active = false;
    QList<StatusNotifierPixmap> m_icon;
    QString m_toolTipBody;
    QString m_label;
    QString m_labelGuide;
    StatusNotifierMenu m_menu;
};

} // namespace Linkpace
