// SPDX-License-Identifier: GPL-3.0-or-later
#include "AutoLogin.h"

#include "Console.h"
#include "LoginItem.h"
#include "Settings.h"

namespace Linkpace::AutoLogin {

// Reads the stored choice, asks the item to match it, and answers the item's result. The console
// line is printed only when the choice is enabled.
bool apply(UserDefaults &defaults, LoginItem &item)
{
    const bool enabled = Settings::of(defaults).autoLogin();
    const bool done = item.setEnabled(enabled);
    if (enabled)
        Console::print(done ? QStringLiteral("SMLoginItemSetEnabled success")
                            : QStringLiteral("SMLoginItemSetEnabled failed"));
    return done;
}

// The choice is stored and synchronized before the entry is touched, so the record holds the new
// value even when setEnabled fails.
bool set(bool enabled, UserDefaults &defaults, LoginItem &item)
{
    Settings &settings = Settings::of(defaults);
    settings.setAutoLogin(enabled);
    settings.synchronize();
    return apply(defaults, item);
}

} // namespace Linkpace::AutoLogin
