// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Tray/StatusNotifierTypes.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QProcess>
#include <QVariant>

#include <optional>

// What a panel does with the tray items on a test's bus: the watcher is the tray-watch tool, run
// as another process would be; the host reads an item's properties and counts its signals. Reads
// wait in the event loop, so an item of the test's own process answers them.
class TrayHost final : public QObject
{
    Q_OBJECT

public:
    TrayHost(QDBusConnection bus, QString busAddress);
    ~TrayHost() override;

    // Starts a StatusNotifierWatcher (tray-watch) and waits until it owns its name.
    bool startWatcher();
    // Ends it as a crashing panel would.
    void killWatcher();
    // The watcher's items; empty when it did not answer.
    QStringList registeredItems();

    // Property `name` of the item under `service`; invalid when it did not answer.
    QVariant property(const QString &service, const QString &name);
    // Follows the item's New… signals.
    bool follow(const QString &service);

    // The item's menu as a panel reads it before it shows it (AboutToShow, then GetLayout);
    // absent when the item did not answer.
    std::optional<Linkpace::DBusMenuLayoutItem> menu(const QString &service);
    // A click on the menu's item `id`; false when the item refused it.
    bool clickMenuItem(const QString &service, int id);
    // Follows the menu's change signals.
    bool followMenu(const QString &service);

    // The item's answer to `message`, an error included; an error of its own when none came
    // within 10 s.
    QDBusMessage answer(const QDBusMessage &message);

Q_SIGNALS:
    void newIcon();
    void newToolTip();
    void newStatus(const QString &status);
    void newLabel(const QString &label, const QString &guide);
    // ItemsPropertiesUpdated: the items' new properties.
    void menuItemsChanged(const QList<Linkpace::DBusMenuItemProperties> &items);
    void menuLayoutChanged();

private Q_SLOTS:
    void menuItemsPropertiesUpdated(const QDBusMessage &signal);

private:
    // The reply's arguments; absent when none came or it was an error.
    std::optional<QList<QVariant>> call(QDBusMessage message);
    QString menuPath(const QString &service);
    QVariant get(const QString &service, const QString &path, const QString &interface,
                 const QString &name);

    QDBusConnection m_bus;
    QString m_busAddress;
    QProcess m_watcher;
};
