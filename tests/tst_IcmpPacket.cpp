// SPDX-License-Identifier: GPL-3.0-or-later
#include "Net/IcmpPacket.h"

#include <QTest>
#include <QtEndian>

using namespace Linkpace;
using IcmpPacket::Family;

namespace {

// An IPv4 header of `ihl` words before the message, protocol ICMP unless told otherwise.
QByteArray withIpHeader(const QByteArray &message, int ihl = 5, quint8 protocol = 1)
{
    // IHL counts 32-bit words, so the header is ihl * 4 bytes; 5 gives the minimal 20-byte header.
    QByteArray header(ihl * 4, '\0');
    // The high nibble 4 is the IP version and the low nibble is IHL.
    header[0] = char(0x40 | ihl);
    // Byte 9 of an IPv4 header is the protocol field; 1 is ICMP.
    header[9] = char(protocol);
    return header + message;
}

// Turns an echo request into a reply by rewriting its type; only V4 gets a recomputed checksum,
// while V6 keeps the zero checksum that echoRequest writes.
QByteArray reply(Family family, quint16 identifier, quint16 sequence)
{
    QByteArray message = IcmpPacket::echoRequest(family, identifier, sequence, "payload");
    message[0] = char(family == Family::V4 ? 0 : 129);
    if (family == Family::V4) {
        // The checksum field must be zero before summing, or the request's old checksum would be
        // folded into the new one.
        message[2] = message[3] = 0;
        qToBigEndian(IcmpPacket::checksum(message), message.data() + 2);
    }
    return message;
}

} // namespace

class tst_IcmpPacket : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checksumOfKnownHeader()
    {
        // The example of RFC 1071's section 3 (sum 0xddf2, complement 0x220d).
        const QByteArray bytes = QByteArray::fromHex("0001f203f4f5f6f7");
        QCOMPARE(IcmpPacket::checksum(bytes), quint16(0x220d));
        // An odd length pads with a zero byte.
        QCOMPARE(IcmpPacket::checksum(QByteArray::fromHex("01")), quint16(~0x0100));
    }

    void echoRequestRoundTrip()
    {
        const QByteArray request = IcmpPacket::echoRequest(Family::V4, 0x1234, 7, "abc");
        // The 8-byte ICMP header plus the 3 payload bytes gives 11.
        QCOMPARE(request.size(), 11);
        QCOMPARE(quint8(request[0]), quint8(8));
        QCOMPARE(IcmpPacket::checksum(request), quint16(0)); // a valid checksum sums to zero
        // The last argument false means the bytes start at the ICMP message, with no IP header in
        // front.
        const auto parsed = IcmpPacket::parse(Family::V4, request, false);
        QVERIFY(parsed);
        QCOMPARE(parsed->identifier, quint16(0x1234));
        QCOMPARE(parsed->sequence, quint16(7));
        QVERIFY(!IcmpPacket::isEchoReply(Family::V4, *parsed));

        const QByteArray request6 = IcmpPacket::echoRequest(Family::V6, 1, 2, {});
        QCOMPARE(quint8(request6[0]), quint8(128));
        QCOMPARE(qFromBigEndian<quint16>(request6.constData() + 2), quint16(0));
    }

    void replies_data()
    {
        // The family travels as int and is turned back into Family in replies().
        QTest::addColumn<int>("family");
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<bool>("withHeader");
        QTest::addColumn<bool>("parses");
        QTest::addColumn<bool>("isReply");

        const QByteArray v4 = reply(Family::V4, 0xbeef, 3);
        QByteArray corrupted = v4;
        // Flipping one bit of byte 9, inside the payload, makes the stored checksum no longer
        // match.
        corrupted[9] = char(corrupted[9] ^ 0x01);
        QTest::newRow("v4 reply") << int(Family::V4) << v4 << false << true << true;
        QTest::newRow("v4 reply behind IP header")
            << int(Family::V4) << withIpHeader(v4) << true << true << true;
        // IHL 6 gives a 24-byte header, so the message must be found by IHL rather than at a fixed
        // offset of 20.
        QTest::newRow("IP options (IHL 6)")
            << int(Family::V4) << withIpHeader(v4, 6) << true << true << true;
        // IHL 4 claims a 16-byte header, below the 20-byte minimum.
        QTest::newRow("IHL below 5")
            << int(Family::V4) << withIpHeader(v4, 4) << true << false << false;
        // IHL 15 claims a 60-byte header, but only 24 bytes are present.
        QTest::newRow("IHL beyond the datagram")
            << int(Family::V4) << withIpHeader({}, 15).left(24) << true << false << false;
        // Protocol 17 is UDP, so the datagram is refused even though its message is a valid reply.
        QTest::newRow("not ICMP") << int(Family::V4) << withIpHeader(v4, 5, 17) << true << false
                                  << false;
        QTest::newRow("bad checksum") << int(Family::V4) << corrupted << false << false << false;
        // Seven bytes are one short of the 8-byte ICMP header.
        QTest::newRow("short message") << int(Family::V4) << v4.left(7) << false << false << false;
        QTest::newRow("empty") << int(Family::V4) << QByteArray() << true << false << false;
        QTest::newRow("v6 reply") << int(Family::V6) << reply(Family::V6, 1, 2) << false << true
                                  << true;
        // A V6 echo request parses but must not count as a reply.
        QTest::newRow("v6 request")
            << int(Family::V6) << IcmpPacket::echoRequest(Family::V6, 1, 2, {}) << false << true
            << false;
    }

    void replies()
    {
        QFETCH(int, family);
        QFETCH(QByteArray, datagram);
        QFETCH(bool, withHeader);
        QFETCH(bool, parses);
        QFETCH(bool, isReply);
        const auto message = IcmpPacket::parse(Family(family), datagram, withHeader);
        QCOMPARE(bool(message), parses);
        if (message)
            QCOMPARE(IcmpPacket::isEchoReply(Family(family), *message), isReply);
    }
};

QTEST_GUILESS_MAIN(tst_IcmpPacket)
#include "tst_IcmpPacket.moc"
