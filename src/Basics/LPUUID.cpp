// SPDX-License-Identifier: GPL-3.0-or-later
#include "LPUUID.h"

#include "Platform/UserDefaults.h"

namespace Linkpace {

namespace {
const QString kKey = QStringLiteral("UUID");
}

std::optional<QString> LPUUID()
{
    return UserDefaults::standard().stringForKey(kKey);
}

void setLPUUID(const std::optional<QString> &uuid)
{
    UserDefaults &defaults = UserDefaults::standard();
    defaults.set(kKey, uuid ? QVariant(*uuid) : QVariant());
    defaults.synchronize();
}

} // namespace Linkpace
