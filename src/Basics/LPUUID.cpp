// SPDX-License-Identifier: GPL-3.0-or-later
#include "LPUUID.h"

#include "Platform/Settings.h"

namespace Linkpace {

std::optional<QString> LPUUID()
{
    // The shared Settings is read on every call, so an id stored by setLPUUID is seen immediately.
    return Settings::standard().uuid();
}

void setLPUUID(const std::optional<QString> &uuid)
{
    Settings &settings = Settings::standard();
    settings.setUuid(uuid);
    // Synchronising writes the id to disk before this function returns.
    settings.synchronize();
}

} // namespace Linkpace
