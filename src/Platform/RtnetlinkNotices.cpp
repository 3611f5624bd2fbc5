// SPDX-License-Identifier: GPL-3.0-or-later
#include "RtnetlinkNotices.h"

#include <cerrno>
#include <cstring>
#include <linux/netlink.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Linkpace {

RtnetlinkNotices::~RtnetlinkNotices()
{
    close();
}

bool RtnetlinkNotices::open(std::initializer_list<unsigned> groups, QString *error)
{
    close();
    m_socket = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    bool opened = m_socket >= 0;
    if (opened) {
        sockaddr_nl local = {};
        local.nl_family = AF_NETLINK;
        opened = ::bind(m_socket, reinterpret_cast<sockaddr *>(&local), sizeof local) == 0;
    }
    for (unsigned group : groups) {
        opened = opened
            && ::setsockopt(m_socket, SOL_NETLINK, NETLINK_ADD_MEMBERSHIP, &group, sizeof group)
                == 0;
    }
    if (!opened) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        close();
    }
    return opened;
}

void RtnetlinkNotices::close()
{
    if (m_socket >= 0)
        ::close(m_socket);
    m_socket = -1;
}

bool RtnetlinkNotices::drain()
{
    // Only that a notice came counts, so each is read into a buffer too small for it: the kernel
    // drops the rest of that notice.
    char scrap;
    bool came = false;
    while (m_socket >= 0) {
        if (::recv(m_socket, &scrap, sizeof scrap, 0) >= 0 || errno == ENOBUFS)
            came = true;
        else if (errno != EINTR)
            break;
    }
    return came;
}

} // namespace Linkpace
