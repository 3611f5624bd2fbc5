// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <initializer_list>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// Whether this process may open an ICMP socket at all (a ping socket, or a raw one), so that
// tests of echoes to loopback can skip where the machine allows neither.
inline bool icmpSocketsAllowed()
{
    for (int type : {SOCK_DGRAM, SOCK_RAW}) {
        const int fd = ::socket(AF_INET, type, IPPROTO_ICMP);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
    }
    return false;
}
