// SPDX-License-Identifier: GPL-3.0-or-later
#include "TcpStatistics.h"

// glibc's <netinet/tcp.h> has an older struct tcp_info without the byte counters.
#include <cstddef>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace Linkpace::TcpStatistics {

std::optional<quint64> bytesAcked(qintptr socketDescriptor)
{
    if (socketDescriptor < 0)
        return std::nullopt;
    tcp_info info {};
    socklen_t length = sizeof(info);
    if (getsockopt(int(socketDescriptor), IPPROTO_TCP, TCP_INFO, &info, &length) != 0)
        return std::nullopt;
    // An older kernel fills less of the structure.
    if (length < offsetof(tcp_info, tcpi_bytes_acked) + sizeof(info.tcpi_bytes_acked))
        return std::nullopt;
    return info.tcpi_bytes_acked;
}

} // namespace Linkpace::TcpStatistics
