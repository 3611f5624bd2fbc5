// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QDBusConnection;

namespace Linkpace {

// Launch at login through the XDG autostart entry $XDG_CONFIG_HOME/autostart/<app id>.desktop.
class LoginItem
{
public:
    // `executable` is what the entry starts; `autostartFolder` where the entry lives.
    LoginItem(QString executable, QString autostartFolder);
    // This program, in the user's autostart folder.
    static LoginItem standard();

    QString entryPath() const;
    bool isEnabled() const;
    // Writes (atomically) or removes the entry; false when that failed.
    bool setEnabled(bool enabled);

    // The Exec= value that starts `program` with no arguments, quoted and escaped as the Desktop
    // Entry specification asks; empty for a path no entry can hold (a line break, a control
    // character).
    static QString execValue(const QString &program);

    // A launcher of ours that holds "<app id>.helper" on the session bus is told to go with the
    // signal KillLauncher (path "/org/linkpace/Linkpace", interface "<app id>", the app id as
    // its argument).
    static QString helperServiceName();
    static bool isHelperRunning(const QDBusConnection &bus);
    static bool postKillLauncher(const QDBusConnection &bus);

private:
    QString m_executable;
    QString m_folder;
};

} // namespace Linkpace
