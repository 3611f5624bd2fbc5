// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace Linkpace {

// The IPv4 address of a network interface in dotted-quad form; absent when the interface does
// not exist, has no IPv4 address, or its name is longer than the kernel allows.
std::optional<QString> interfaceIPv4Address(const QString &interfaceName);

} // namespace Linkpace
