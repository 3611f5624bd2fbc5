// SPDX-License-Identifier: GPL-3.0-or-later
#include "Resolver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <resolv.h>

namespace Linkpace::Resolver {

std::optional<QStringList> nameServers()
{
    struct __res_state state = {};
    if (res_ninit(&state) != 0) {
        res_nclose(&state);
        return std::nullopt;
    }
    QStringList servers;
    char text[INET6_ADDRSTRLEN];
    // nscount is also capped at MAXNS, the length of both address arrays, so neither is indexed
    // past its end.
    for (int i = 0; i < state.nscount && i < MAXNS; ++i) {
        // glibc keeps IPv6 servers apart; their IPv4 slot is left unset.
        const sockaddr_in &v4 = state.nsaddr_list[i];
        const sockaddr_in6 *v6 = state._u._ext.nsaddrs[i];
        // The IPv4 slot is used when it holds AF_INET, else the IPv6 pointer, which may be null; a
        // slot with neither is skipped, so the list can be shorter than nscount.
        if (v4.sin_family == AF_INET && inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text))
            servers.append(QString::fromLatin1(text));
        else if (v6 && v6->sin6_family == AF_INET6
                 && inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text))
            servers.append(QString::fromLatin1(text));
    }
    res_nclose(&state);
    // A resolver with no servers answers an empty list, which is present, unlike a failed
    // initialisation.
    return servers;
}

} // namespace Linkpace::Resolver
