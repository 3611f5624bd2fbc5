// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace Linkpace::IcmpPacket {

// Echo messages of RFC 792 (ICMP) and RFC 4443 (ICMPv6). Pure: bytes in, values out; every
// length is checked before it is read.

enum class Family { V4, V6 };

// The Internet checksum (RFC 1071) of the bytes.
quint16 checksum(QByteArrayView bytes);

// An echo request with the checksum filled in for ICMP. ICMPv6 leaves it 0: the kernel computes
// it over the pseudo-header, which only it knows on a raw or ping socket.
QByteArray echoRequest(Family family, quint16 identifier, quint16 sequence, QByteArrayView payload);

struct Message
{
    quint8 type = 0;
    quint8 code = 0;
    quint16 identifier = 0;
    quint16 sequence = 0;
    QByteArray bytes; // the ICMP message alone, without any IP header
};

// One datagram as a socket gives it. `withIpHeader`: a raw IPv4 socket delivers the IP header
// too (its IHL must be at least 5 and fit the datagram, its protocol ICMP). ICMP messages must
// carry a valid checksum; ICMPv6 checksums are verified by the kernel. Absent for anything too
// short or malformed.
std::optional<Message> parse(Family family, QByteArrayView datagram, bool withIpHeader);

// Whether the message is an echo reply of the family.
bool isEchoReply(Family family, const Message &message);

} // namespace Linkpace::IcmpPacket
