// SPDX-License-Identifier: GPL-3.0-or-later
#include "IcmpSockets.h"
#include "Net/SocketIcmpEchoClient.h"

#include <QHostInfo>
#include <QSignalSpy>
#include <QTest>

using namespace Linkpace;

namespace {

// Records every report, in order, with the thread it came on.
class Recorder final : public QObject
{
public:
    QStringList events;
    QList<quint16> replies;
    bool offMainThread = false;

    void watch(IcmpEchoClient &client)
    {
        // Direct, as the pinger connects: the thread noted is the one the report is made on.
        const auto on = [&](auto signal, auto record) {
            connect(&client, signal, this, record, Qt::DirectConnection);
        };
        on(&IcmpEchoClient::icmpEchoClientDidStart,
           [this](IcmpEchoClient *, const QHostAddress &address) {
               note(QStringLiteral("start ") + address.toString());
           });
        on(&IcmpEchoClient::icmpEchoClientDidFail, [this] { note("fail"); });
        on(&IcmpEchoClient::icmpEchoClientDidSendPacket,
           [this](IcmpEchoClient *, const QByteArray &, quint16 seq) {
               note(QStringLiteral("sent %1").arg(seq));
           });
        on(&IcmpEchoClient::icmpEchoClientDidFailToSendPacket, [this] { note("send failed"); });
        on(&IcmpEchoClient::icmpEchoClientDidReceiveReply,
           [this](IcmpEchoClient *, const QByteArray &, quint16 seq) {
               note(QStringLiteral("reply %1").arg(seq));
               replies.append(seq);
           });
        on(&IcmpEchoClient::icmpEchoClientDidReceiveUnexpectedPacket,
           [this] { note("unexpected"); });
    }

private:
    void note(const QString &event)
    {
        events.append(event);
        offMainThread |= QThread::currentThread() != QCoreApplication::instance()->thread();
    }
};

// Runs a second client's echo to the host to its reply: whatever the host answered before is
// in by then. Its replies reach the first client's raw socket too, where they must not count.
void roundTripThrough(const QString &host)
{
    Recorder other;
    SocketIcmpEchoClient client(host);
    other.watch(client);
    client.start();
    QTRY_VERIFY(other.events.size() == 1);
    client.sendPing();
    QTRY_COMPARE(other.replies.size(), 1);
}

} // namespace

class tst_SocketIcmpEchoClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void echoesLoopback_data()
    {
        QTest::addColumn<QString>("host");
        QTest::newRow("IPv4") << "127.0.0.1";
        QTest::newRow("IPv6") << "::1";
    }

    void echoesLoopback()
    {
        if (!icmpSocketsAllowed())
            QSKIP("no ICMP socket may be opened here (needs CAP_NET_RAW or ping_group_range)");
        QFETCH(QString, host);
        Recorder recorder;
        SocketIcmpEchoClient client(host);
        recorder.watch(client);
        client.start();
        QTRY_VERIFY(!recorder.events.isEmpty());
        QCOMPARE(recorder.events.first(), QStringLiteral("start ") + host);

        // The send report comes before sendPing() returns; the reply from the event loop.
        client.sendPing();
        QCOMPARE(recorder.events.last(), QStringLiteral("sent 0"));
        QTRY_COMPARE(recorder.replies, QList<quint16> {0});
        client.sendPing();
        client.sendPing();
        QTRY_COMPARE(recorder.replies, (QList<quint16> {0, 1, 2}));
        QVERIFY(!recorder.offMainThread);

        // Another client's replies are not this one's; after a stop nothing is reported, not
        // even a reply already on its way.
        roundTripThrough(host);
        QCOMPARE(recorder.replies, (QList<quint16> {0, 1, 2}));
        client.sendPing();
        client.stop();
        const int count = recorder.events.size();
        roundTripThrough(host);
        QCOMPARE(recorder.events.size(), count);
    }

    // A numeric host is pinged as it is: no lookup, not even for its name. A name is looked up.
    void looksUpNamesOnly_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("lookups");
        QTest::newRow("IPv4") << "127.0.0.1" << 0;
        QTest::newRow("IPv6") << "::1" << 0;
        QTest::newRow("IPv6 with a scope") << "fe80::1%lo" << 0;
        QTest::newRow("a name") << "loopback.test" << 1;
    }

    void looksUpNamesOnly()
    {
        if (!icmpSocketsAllowed())
            QSKIP("no ICMP socket may be opened here (needs CAP_NET_RAW or ping_group_range)");
        QFETCH(QString, host);
        QFETCH(int, lookups);
        int asked = 0;
        const auto lookup = [&asked](const QString &, QObject *context,
                                     std::function<void(const QHostInfo &)> done) {
            ++asked;
            QHostInfo info;
            info.setAddresses({QHostAddress(QHostAddress::LocalHost)});
            QMetaObject::invokeMethod(
                context, [info, done] { done(info); }, Qt::QueuedConnection);
            return 1;
        };
        Recorder recorder;
        SocketIcmpEchoClient client(host, nullptr, lookup);
        recorder.watch(client);
        client.start();
        QTRY_VERIFY(!recorder.events.isEmpty());
        QCOMPARE(asked, lookups);
        QVERIFY2(recorder.events.first().startsWith("start "), qPrintable(recorder.events.first()));
        if (host.contains(u'%'))
            return; // a link-local address of loopback does not answer
        client.sendPing();
        QTRY_COMPARE(recorder.replies, QList<quint16> {0});
    }

    void failsWithoutAHost()
    {
        // An empty name fails in the resolver without any lookup leaving the machine.
        Recorder recorder;
        SocketIcmpEchoClient client(QString {});
        recorder.watch(client);
        client.start();
        QTRY_COMPARE(recorder.events, QStringList {"fail"});
        client.sendPing();
        QCOMPARE(recorder.events, QStringList {"fail"});
    }

    void stopBeforeResolvedReportsNothing()
    {
        // The loopback round trip that shows nothing came needs an ICMP socket of its own.
        if (!icmpSocketsAllowed())
            QSKIP("no ICMP socket may be opened here (needs CAP_NET_RAW or ping_group_range)");
        Recorder recorder;
        SocketIcmpEchoClient client(QStringLiteral("127.0.0.1"));
        recorder.watch(client);
        client.start();
        client.stop();
        roundTripThrough(QStringLiteral("127.0.0.1"));
        QVERIFY(recorder.events.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_SocketIcmpEchoClient)
#include "tst_SocketIcmpEchoClient.moc"
