// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: datagrams as ping sockets (ICMP alone) and raw sockets (IPv4 header first)
// deliver them, for both families.
#include "Net/IcmpPacket.h"

#include <cstddef>
#include <cstdint>

using namespace Linkpace;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // First byte: the family and whether the socket gives the IP header.
    const auto family = data[0] & 1 ? IcmpPacket::Family::V6 : IcmpPacket::Family::V4;
    const bool withIpHeader = data[0] & 2;
    const QByteArrayView datagram(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    if (const auto message = IcmpPacket::parse(family, datagram, withIpHeader)) {
        if (message->bytes.size() < 8 || message->bytes.size() > datagram.size())
            __builtin_trap();
        (void)IcmpPacket::isEchoReply(family, *message);
    }
    (void)IcmpPacket::checksum(datagram);
    return 0;
}
