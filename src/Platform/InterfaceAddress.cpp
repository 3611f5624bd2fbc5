// SPDX-License-Identifier: GPL-3.0-or-later
#include "InterfaceAddress.h"

#include <arpa/inet.h>
#include <cstring>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Linkpace {

std::optional<QString> interfaceIPv4Address(const QString &interfaceName)
{
    const QByteArray name = interfaceName.toLocal8Bit();
    // A cut-off name could name another interface.
    if (name.isEmpty() || name.size() >= IFNAMSIZ)
        return std::nullopt;
    // The datagram socket only serves as a handle for the ioctl; SOCK_CLOEXEC keeps it out of
    // child processes.
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return std::nullopt;
    ifreq request = {};
    // The request was zeroed and the name is shorter than IFNAMSIZ, so the copy keeps a
    // terminating zero.
    std::memcpy(request.ifr_name, name.constData(), size_t(name.size()));
    request.ifr_addr.sa_family = AF_INET;
    const int result = ::ioctl(fd, SIOCGIFADDR, &request);
    ::close(fd);
    if (result != 0)
        return std::nullopt;
    char text[INET_ADDRSTRLEN];
    // For an AF_INET request, SIOCGIFADDR fills ifr_addr with a sockaddr_in.
    const auto *address = reinterpret_cast<const sockaddr_in *>(&request.ifr_addr);
    if (!inet_ntop(AF_INET, &address->sin_addr, text, sizeof text))
        return std::nullopt;
    return QString::fromLatin1(text);
}

} // namespace Linkpace
