// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStandardPaths>
#include <QString>

namespace Linkpace {

// Fixed names: settings, data folders and the desktop entry all hang off these, so they never
// follow QCoreApplication's names (which a test or a wrapper may change).
inline const QString kOrganizationName = QStringLiteral("Linkpace");
inline const QString kApplicationName = QStringLiteral("Linkpace");
inline const QString kApplicationId = QStringLiteral("org.linkpace.Linkpace");
// The name people see: after each window's title, in the taskbar.
inline const QString kApplicationDisplayName = QStringLiteral("Linkpace");

// The application's own folders under the user's XDG configuration, cache and data folders.
inline QString applicationConfigFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/'
        + kOrganizationName;
}
inline QString applicationCacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + u'/'
        + kOrganizationName + u'/' + kApplicationName;
}
inline QString applicationDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/'
        + kOrganizationName + u'/' + kApplicationName;
}

} // namespace Linkpace
