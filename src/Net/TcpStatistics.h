// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <optional>

namespace Linkpace {

// What the kernel knows of a connected TCP socket. Callable from any thread; absent when the
// descriptor is not a TCP socket (closed, another protocol) or the kernel does not say.
namespace TcpStatistics {

// Bytes of the stream the peer has acknowledged: what really crossed the link, unlike the bytes
// written into the socket's send buffer.
std::optional<quint64> bytesAcked(qintptr socketDescriptor);

} // namespace TcpStatistics

} // namespace Linkpace
