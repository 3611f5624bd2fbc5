// SPDX-License-Identifier: GPL-3.0-or-later
#include "LoginItem.h"

#include "AppIdentity.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace Linkpace {

LoginItem::LoginItem(QString executable, QString autostartFolder)
    : m_executable(std::move(executable)), m_folder(std::move(autostartFolder))
{ }

LoginItem LoginItem::standard()
{
    // GenericConfigLocation is the user's XDG config folder; the entry goes into its autostart
    // subfolder.
    return LoginItem(QCoreApplication::applicationFilePath(),
                     QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                         + QStringLiteral("/autostart"));
}

QString LoginItem::entryPath() const
{
    // The file name comes from the application id alone, so enabling and disabling always touch
    // the same file.
    return m_folder + u'/' + kApplicationId + QStringLiteral(".desktop");
}

bool LoginItem::isEnabled() const
{
    // Only whether the file exists counts; its contents are never read.
    return QFile::exists(entryPath());
}

QString LoginItem::execValue(const QString &program)
{
    // Inside the double quotes of an argument, ", `, $ and \ take a backslash; % is a field
    // code and is doubled. The value is then a desktop-entry string, whose own escape doubles
    // every backslash once more.
    QString argument;
    for (QChar c : program) {
        // Control characters, line breaks among them, cannot be held in the entry, and an empty
        // result tells the caller so.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return {};
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            argument += u'\\';
        if (c == u'%')
            argument += u'%';
        argument += c;
    }
    // Example: /opt/a"b becomes /opt/a\"b as an argument, then /opt/a\\"b after the doubling, and
    // is returned as "/opt/a\\"b".
    argument.replace(u'\\', QStringLiteral("\\\\"));
    return u'"' + argument + u'"';
}

bool LoginItem::setEnabled(bool enabled)
{
    // Disabling an entry that is already gone succeeds.
    if (!enabled)
        return !QFile::exists(entryPath()) || QFile::remove(entryPath());

    const QString exec = execValue(m_executable);
    // The folder has to exist before the save file can be created in it.
    if (exec.isEmpty() || !QDir().mkpath(m_folder))
        return false;
    QSaveFile entry(entryPath());
    if (!entry.open(QIODevice::WriteOnly))
        return false;
    entry.write(QStringLiteral("[Desktop Entry]\n"
                               "Type=Application\n"
                               "Name=Linkpace\n"
                               "Exec=%1\n"
                               "Icon=%2\n"
                               "Terminal=false\n"
                               "X-GNOME-Autostart-enabled=true\n")
                    .arg(exec, kApplicationId)
                    .toUtf8());
    // commit moves the finished file into place, so a half-written entry never replaces the old
    // one.
    return entry.commit();
}

QString LoginItem::helperServiceName()
{
    return kApplicationId + QStringLiteral(".helper");
}

bool LoginItem::isHelperRunning(const QDBusConnection &bus)
{
    // The bus is checked for a connection and an interface before it is queried; a failed query
    // reads as not running.
    return bus.isConnected() && bus.interface()
        && bus.interface()->isServiceRegistered(helperServiceName()).value();
}

bool LoginItem::postKillLauncher(const QDBusConnection &bus)
{
    // A signal waits for no reply: true means only that it was queued on a connected bus, not that
    // any launcher received it.
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/org/linkpace/Linkpace"), kApplicationId, QStringLiteral("KillLauncher"));
    signal << kApplicationId;
    return bus.isConnected() && bus.send(signal);
}

} // namespace Linkpace
