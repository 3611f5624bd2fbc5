// SPDX-License-Identifier: GPL-3.0-or-later
#include "IcmpSockets.h"
#include "SpeedTest/SimplePinger.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace Linkpace;

namespace {

// The round trips a pinger reports, from the moment it is watched.
class LatencyRecorder final : public QObject
{
public:
    QList<int> latencies;
    void watch(SimplePinger &pinger)
    {
        connect(&pinger, &SimplePinger::didReportLatency, this,
                [this](SimplePinger *, int latencyMs) { latencies.append(latencyMs); });
    }
};

// A client whose reports the test makes; it counts the echoes asked for.
class ScriptedClient final : public IcmpEchoClient
{
public:
    explicit ScriptedClient(const QString &host) : m_host(host) { }
    QString hostName() const override { return m_host; }
    void start() override { Q_EMIT icmpEchoClientDidStart(this, QHostAddress::LocalHost); }
    void sendPing() override
    {
        ++sends;
        if (failSends)
            Q_EMIT icmpEchoClientDidFailToSendPacket(this, {}, quint16(sends), "refused");
        else
            Q_EMIT icmpEchoClientDidSendPacket(this, {}, quint16(sends));
    }
    void stop() override { ++stops; }
    void reply() { Q_EMIT icmpEchoClientDidReceiveReply(this, {}, quint16(sends)); }

    int sends = 0;
    int stops = 0;
    bool failSends = false;

private:
    QString m_host;
};

SimplePinger::ClientFactory scripted(ScriptedClient **client)
{
    return [client](const QString &host) {
        auto made = std::make_unique<ScriptedClient>(host);
        *client = made.get();
        return made;
    };
}

} // namespace

class tst_SimplePinger : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pingsLoopback_data()
    {
        QTest::addColumn<QString>("host");
        QTest::newRow("IPv4") << "127.0.0.1";
        QTest::newRow("IPv6") << "::1";
    }

    void pingsLoopback()
    {
        if (!icmpSocketsAllowed())
            QSKIP("no ICMP socket may be opened here (needs CAP_NET_RAW or ping_group_range)");
        QFETCH(QString, host);
        LatencyRecorder recorder;
        SimplePinger pinger(host);
        recorder.watch(pinger);
        pinger.start();
        QTRY_VERIFY(recorder.latencies.size() >= 3);
        for (int latency : recorder.latencies)
            QVERIFY(latency >= 0 && latency < 100);
        pinger.stop();
    }

    void unresolvableHostStaysSilent()
    {
        // The barrier below is a loopback ping.
        if (!icmpSocketsAllowed())
            QSKIP("no ICMP socket may be opened here (needs CAP_NET_RAW or ping_group_range)");
        LatencyRecorder recorder;
        SimplePinger pinger(QString {}); // the resolver refuses an empty name at once
        recorder.watch(pinger);
        pinger.start();
        // A second pinger to loopback gets an answer; by then the first has failed.
        LatencyRecorder other;
        SimplePinger barrier(QStringLiteral("127.0.0.1"));
        other.watch(barrier);
        barrier.start();
        QTRY_COMPARE(other.latencies.size(), 1);
        QVERIFY(recorder.latencies.isEmpty());
        QVERIFY(!pinger.findChild<QTimer *>());
    }

    void oneEchoOutstanding()
    {
        ScriptedClient *client = nullptr;
        LatencyRecorder recorder;
        SimplePinger pinger(QStringLiteral("host"), scripted(&client));
        recorder.watch(pinger);
        pinger.start();
        auto *timer = pinger.findChild<QTimer *>();
        QVERIFY(timer);
        QSignalSpy ticks(timer, &QTimer::timeout);
        QTRY_COMPARE(client->sends, 1);
        // No reply: the next ticks send nothing; a reply lets the next tick send again.
        QTRY_COMPARE(ticks.count(), 3);
        QCOMPARE(client->sends, 1);
        client->reply();
        QCOMPARE(recorder.latencies.size(), 1);
        QVERIFY(recorder.latencies.first() >= 900);
        QTRY_COMPARE(client->sends, 2);
        // A second reply to the same echo is not a round trip.
        client->reply();
        client->reply();
        QCOMPARE(recorder.latencies.size(), 2);
        client->reply();
        QCOMPARE(recorder.latencies.size(), 2);
        pinger.stop();
        QVERIFY(client->stops >= 1);
    }

    void failedSendsAndNoReceiver()
    {
        ScriptedClient *client = nullptr;
        SimplePinger pinger(QStringLiteral("host"), scripted(&client));
        pinger.start();
        // Without a receiver replies still end the outstanding echo, so sending goes on.
        QTRY_COMPARE(client->sends, 1);
        client->reply();
        QTRY_COMPARE(client->sends, 2);
        // A failed send leaves nothing outstanding: the next tick tries again, and a reply
        // arriving meanwhile is ignored.
        client->failSends = true;
        client->reply();
        QTRY_COMPARE(client->sends, 4);
        LatencyRecorder recorder;
        recorder.watch(pinger);
        client->reply();
        QVERIFY(recorder.latencies.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_SimplePinger)
#include "tst_SimplePinger.moc"
