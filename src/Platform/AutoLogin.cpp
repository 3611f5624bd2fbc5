// SPDX-License-Identifier: GPL-3.0-or-later
#include "AutoLogin.h"

#include "Console.h"
#include "LoginItem.h"
#include "UserDefaults.h"

namespace Linkpace::AutoLogin {

namespace {
const QString kSetting = QStringLiteral("AutoLogin");
} // namespace

bool apply(UserDefaults &defaults, LoginItem &item)
{
    const bool enabled = defaults.boolForKey(kSetting);
    const bool done = item.setEnabled(enabled);
    if (enabled)
        Console::print(done ? QStringLiteral("SMLoginItemSetEnabled success")
                            : QStringLiteral("SMLoginItemSetEnabled failed"));
    return done;
}

bool set(bool enabled, UserDefaults &defaults, LoginItem &item)
{
    defaults.set(kSetting, enabled);
    defaults.synchronize();
    return apply(defaults, item);
}

} // namespace Linkpace::AutoLogin
