// SPDX-License-Identifier: GPL-3.0-or-later
#include "IcmpPacket.h"

#include <QtEndian>

namespace Linkpace::IcmpPacket {

namespace {

constexpr quint8 kEchoRequestV4 = 8;
constexpr quint8 kEchoReplyV4 = 0;
constexpr quint8 kEchoRequestV6 = 128;
constexpr quint8 kEchoReplyV6 = 129;
// Type at byte 0, code at 1, checksum at 2–3, identifier at 4–5, sequence at 6–7.
constexpr int kHeaderSize = 8;
// The IPv4 protocol number for ICMP, read from byte 9 of the IP header.
constexpr quint8 kProtocolIcmp = 1;

} // namespace

quint16 checksum(QByteArrayView bytes)
{
    quint32 sum = 0;
    const auto *data = reinterpret_cast<const quint8 *>(bytes.data());
    const qsizetype size = bytes.size();
    // Sums big-endian 16-bit words. A trailing odd byte is padded with a zero low byte, so bytes
    // 01 02 03 give 0x0102 + 0x0300 = 0x0402.
    for (qsizetype i = 0; i + 1 < size; i += 2)
        sum += quint32(data[i]) << 8 | data[i + 1];
    if (size % 2)
        sum += quint32(data[size - 1]) << 8;
    // Folds carries back into the low 16 bits, for example 0x1fffe becomes 0xffff.
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return quint16(~sum);
}

QByteArray echoRequest(Family family, quint16 identifier, quint16 sequence, QByteArrayView payload)
{
    // The header starts all zero, so the checksum field is 0 while it is summed, and it stays 0
    // for ICMPv6.
    QByteArray packet(kHeaderSize, '\0');
    packet[0] = char(family == Family::V4 ? kEchoRequestV4 : kEchoRequestV6);
    qToBigEndian(identifier, packet.data() + 4);
    qToBigEndian(sequence, packet.data() + 6);
    packet.append(payload.data(), payload.size());
    if (family == Family::V4)
        qToBigEndian(checksum(packet), packet.data() + 2);
    return packet;
}

std::optional<Message> parse(Family family, QByteArrayView datagram, bool withIpHeader)
{
    if (withIpHeader) {
        if (datagram.size() < 20)
            return std::nullopt;
        const auto *ip = reinterpret_cast<const quint8 *>(datagram.data());
        const int version = ip[0] >> 4;
        // IHL counts 32-bit words: a value of 5 gives 20 bytes.
        const int headerLength = (ip[0] & 0x0f) * 4;
        if (version != 4 || headerLength < 20 || headerLength > datagram.size()
            || ip[9] != kProtocolIcmp)
            return std::nullopt;
        datagram = datagram.sliced(headerLength);
    }
    if (datagram.size() < kHeaderSize)
        return std::nullopt;
    // A message summed together with a correct checksum folds to 0xffff, and its complement is 0.
    if (family == Family::V4 && checksum(datagram) != 0)
        return std::nullopt;
    Message message;
    message.type = quint8(datagram[0]);
    message.code = quint8(datagram[1]);
    message.identifier = qFromBigEndian<quint16>(datagram.data() + 4);
    message.sequence = qFromBigEndian<quint16>(datagram.data() + 6);
    message.bytes = datagram.toByteArray();
    return message;
}

bool isEchoReply(Family family, const Message &message)
{
    // The code must be zero as well as the type matching the family.
    return message.code == 0
        && message.type == (family == Family::V4 ? kEchoReplyV4 : kEchoReplyV6);
}

} // namespace Linkpace::IcmpPacket
