// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include <optional>

namespace Linkpace::Resolver {

// The name servers of the system's resolver configuration, in order, as address texts (IPv4
// dotted quads, IPv6 in their usual form). Absent when the resolver cannot be initialised.
std::optional<QStringList> nameServers();

} // namespace Linkpace::Resolver
