// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace Linkpace {

// The installation's user id, kept in the setting Settings::uuid; read and written on every access.
std::optional<QString> LPUUID();
// Stores the id (an absent one removes the setting) and writes the settings file at once.
void setLPUUID(const std::optional<QString> &uuid);

} // namespace Linkpace
