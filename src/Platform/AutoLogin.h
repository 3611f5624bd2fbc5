// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Linkpace {

class LoginItem;
class UserDefaults;

// Launch at login. The setting (Settings::autoLogin) is the record; the autostart entry follows it,
// and the setting keeps the chosen value whatever the entry's fate.
namespace AutoLogin {

// Stores the choice and brings the entry in line. Enabling prints "SMLoginItemSetEnabled
// success" or "SMLoginItemSetEnabled failed"; a failed removal is not reported. True when the
// entry is now as chosen.
bool set(bool enabled, UserDefaults &defaults, LoginItem &item);
// Brings the entry in line with the setting (at launch), with the same console lines and answer.
bool apply(UserDefaults &defaults, LoginItem &item);

} // namespace AutoLogin
} // namespace Linkpace
