// SPDX-License-Identifier: GPL-3.0-or-later
#include "Link/LinkSampler.h"
#include "Link/NetworkInfo.h"
#include "Platform/InterfaceCounters.h"
#include "Platform/OutsideLinks.h"
#include "RtnetlinkReplies.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sched.h>
#include <unistd.h>

using namespace Linkpace;
using namespace RtnetlinkReplies;

namespace {

bool ip(const QString &arguments)
{
    return QProcess::execute(QStringLiteral("ip"), arguments.split(u' ')) == 0;
}

// An interface's own counters as /proc shows them for this process's namespace: a reader apart
// from the one under test.
TrafficTotals procCounters(const QString &name)
{
    QFile file(QStringLiteral("/proc/self/net/dev"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : file.readAll().split('\n')) {
        const auto colon = line.indexOf(':');
        if (colon < 0 || line.left(colon).trimmed() != name.toLatin1())
            continue;
        const QList<QByteArray> fields = line.mid(colon + 1).simplified().split(' ');
        return {fields.value(0).toULongLong(), fields.value(8).toULongLong()};
    }
    return {};
}

TrafficTotals difference(const TrafficTotals &before, const TrafficTotals &after)
{
    return {after.receivedBytes - before.receivedBytes, after.sentBytes - before.sentBytes};
}

// Sends `bytes` of UDP to `address` (port 9) in datagrams that fit one frame; answers whether
// they left through `link`.
bool sendUdp(const char *address, int bytes, const QString &link)
{
    const TrafficTotals before = procCounters(link);
    const int sender = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in target = {};
    target.sin_family = AF_INET;
    target.sin_port = htons(9);
    ::inet_pton(AF_INET, address, &target.sin_addr);
    const QByteArray chunk(1400, 'x');
    for (int sent = 0; sent < bytes; sent += chunk.size())
        ::sendto(sender, chunk.constData(), size_t(chunk.size()), 0,
                 reinterpret_cast<sockaddr *>(&target), sizeof target);
    ::close(sender);
    return difference(before, procCounters(link)).sentBytes >= quint64(bytes);
}

// A veth pair `name`/`name`-peer with `subnet`.2/24 on `name`. The other end keeps no address,
// and the way to `subnet`.1 is a fixed neighbour of no machine: what is sent leaves through
// `name` and is dropped on arrival, and nothing answers.
bool addUplink(const QString &name, const QString &subnet)
{
    const QString peer = name + QStringLiteral("-peer");
    return ip(QStringLiteral("link add %1 type veth peer name %2").arg(name, peer))
        && ip(QStringLiteral("link set %1 up").arg(peer))
        && ip(QStringLiteral("addr add %1.2/24 dev %2").arg(subnet, name))
        && ip(QStringLiteral("link set %1 up").arg(name))
        && ip(QStringLiteral("neigh add %1.1 lladdr 02:00:00:00:00:01 dev %2 nud permanent")
                  .arg(subnet, name));
}

} // namespace

class tst_OutsideLinks : public QObject
{
    Q_OBJECT

    bool m_ownNamespace = false;

    // A sampler over the kernel's counters whose every reading is one second after the one
    // before, so a sample's rates are the bytes between two readings.
    struct Sampling
    {
        NetworkInfo info {std::make_unique<RtnetlinkCounters>(), std::nullopt};
        qint64 clockMs = 0;
        LinkSampler sampler {info, nullptr, [this] { return (clockMs += 1000); }};

        Sampling()
        {
            sampler.start();
            sampler.stop(); // no ticks: the test takes each reading
        }
        LinkSample::Traffic next()
        {
            const quint64 number = sampler.latest().number + 1;
            if (number > 1)
                sampler.sampleNow();
            // A reading that never comes reads as a rate no test expects.
            if (!QTest::qWaitFor([&] { return sampler.latest().number == number; }, 10000))
                return {-1, -1, 0};
            return sampler.latest().traffic.value_or(LinkSample::Traffic {-1, -1, 0});
        }
    };

    void needNamespace()
    {
        if (!m_ownNamespace)
            QSKIP("needs root to make a network namespace of its own");
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A network namespace of this process alone; threads made later share it.
        m_ownNamespace = ::geteuid() == 0 && ::unshare(CLONE_NEWNET) == 0;
        if (!m_ownNamespace)
            return;
        // No IPv6 chatter (router solicitations, reports) on the links the test counts.
        for (const char *path : {"/proc/sys/net/ipv6/conf/all/disable_ipv6",
                                 "/proc/sys/net/ipv6/conf/default/disable_ipv6"}) {
            QFile file(QString::fromLatin1(path));
            if (file.open(QIODevice::WriteOnly))
                file.write("1");
        }
        QVERIFY(ip("link set lo up"));
    }

    void choice_data()
    {
        QTest::addColumn<QByteArray>("linkReply");
        QTest::addColumn<QByteArray>("routeReply");
        QTest::addColumn<QList<int>>("chosen");
        const QByteArray links = linkMessage(1, IFF_UP | IFF_LOOPBACK, "lo")
            + linkMessage(2, IFF_UP, "eth0") + linkMessage(3, IFF_UP, "wlan0")
            + linkMessage(4, IFF_UP, "docker0") + linkMessage(5, IFF_UP, "veth1")
            + linkMessage(6, IFF_UP, "tun0") + doneMessage();
        const QByteArray gateway("\xc0\xa8\x01\x01", 4);
        const QByteArray eth0Default = routeMessage(0, RT_TABLE_MAIN, 2, gateway, 100);
        const QByteArray bridgeSubnets = routeMessage(16, RT_TABLE_MAIN, 4, std::nullopt, 0)
            + routeMessage(24, RT_TABLE_MAIN, 5, std::nullopt, 0);
        QTest::newRow("the default route's link and the Wi-Fi link")
            << links << eth0Default + bridgeSubnets + doneMessage() << QList {2, 3};
        QTest::newRow("no default route: the Wi-Fi link alone")
            << links << bridgeSubnets + doneMessage() << QList {3};
        QTest::newRow("an IPv6 default route counts too")
            << links
            << routeMessage(0, RT_TABLE_MAIN, 6, std::nullopt, 50, AF_INET6) + eth0Default
                + doneMessage()
            << QList {2, 3, 6};
        QTest::newRow("a bridge holding the default route")
            << links << routeMessage(0, RT_TABLE_MAIN, 4, gateway, 0) + doneMessage()
            << QList {3, 4};
        QTest::newRow("both next hops of one default route")
            << links
            << multipathRouteMessage(0, nextHops({{2, gateway}, {5, gateway}}), 0) + doneMessage()
            << QList {2, 3, 5};
        QTest::newRow("loopback never, nor other tables, kinds or gone links")
            << links
            << routeMessage(0, RT_TABLE_MAIN, 1, std::nullopt, 0)
                + routeMessage(0, RT_TABLE_LOCAL, 4, std::nullopt, 0)
                + routeMessage(0, 51820, 6, std::nullopt, 0)
                + routeMessage(0, RT_TABLE_MAIN, 5, std::nullopt, 0, AF_INET, RTN_BLACKHOLE)
                + routeMessage(0, RT_TABLE_MAIN, 9, gateway, 0) + doneMessage()
            << QList {3};
    }

    // Which links count, from the kernel's link and route dumps (wlan0 is the Wi-Fi link).
    void choice()
    {
        QFETCH(QByteArray, linkReply);
        QFETCH(QByteArray, routeReply);
        QFETCH(QList<int>, chosen);
        QList<NetworkLink> links;
        QList<RtnetlinkRoute> routes;
        QCOMPARE(addNetworkLinks(linkReply, links), std::optional(true));
        QCOMPARE(addRtnetlinkRoutes(routeReply, routes), std::optional(true));
        QCOMPARE(links.value(2).name, "wlan0");
        const auto wireless = [](const QString &name) { return name == u"wlan0"; };
        QCOMPARE(outsideLinks(routes, links, wireless), chosen);
    }

    void malformedLinkReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        const QByteArray link = linkMessage(2, IFF_UP, "eth0");
        QTest::newRow("cut short") << link.left(link.size() - 2);
        QByteArray longName = link;
        longName[sizeof(nlmsghdr) + sizeof(ifinfomsg)] = char(0xff); // rta_len past the end
        QTest::newRow("attribute past its message") << longName;
        QTest::newRow("refused") << errorMessage();
    }

    void malformedLinkReplies()
    {
        QFETCH(QByteArray, reply);
        QList<NetworkLink> links;
        QCOMPARE(addNetworkLinks(reply, links), std::nullopt);
    }

    // The sampled rates are the uplink's own counters, and traffic over loopback adds nothing.
    void ratesAreTheUplinksOwn()
    {
        needNamespace();
        QVERIFY(addUplink("up0", "10.200.0"));
        QVERIFY(ip("route add default via 10.200.0.1 dev up0"));
        Sampling sampling;
        QCOMPARE(sampling.next().sentBytesPerSecond, 0.0); // nothing to compare with yet

        const TrafficTotals before = procCounters("up0");
        QVERIFY(sendUdp("198.51.100.9", 5'000'000, "up0")); // 5 MB in the sampler's second
        const TrafficTotals sent = difference(before, procCounters("up0"));
        const LinkSample::Traffic traffic = sampling.next();
        QVERIFY2(qAbs(traffic.sentBytesPerSecond - double(sent.sentBytes))
                     <= 0.03 * double(sent.sentBytes),
                 qPrintable(QString::number(traffic.sentBytesPerSecond)));
        QVERIFY(qAbs(traffic.receivedBytesPerSecond - double(sent.receivedBytes))
                <= 0.03 * double(sent.sentBytes));

        QVERIFY(sendUdp("127.0.0.1", 10'000'000, "lo"));
        const LinkSample::Traffic quiet = sampling.next();
        QCOMPARE(quiet.sentBytesPerSecond, 0.0);
        QCOMPARE(quiet.receivedBytesPerSecond, 0.0);
        QVERIFY(ip("link del up0"));
    }

    // A link joins when it takes a default route and leaves when it goes; neither moves the
    // rates by the bytes it carried before.
    void routeChangesMoveNoTotals()
    {
        needNamespace();
        QVERIFY(addUplink("up1", "10.201.0"));
        QVERIFY(ip("route add default via 10.201.0.1 dev up1 metric 100"));
        QVERIFY(addUplink("up2", "10.202.0"));
        Sampling sampling;
        sampling.next();

        QVERIFY(sendUdp("10.202.0.1", 3'000'000, "up2")); // up2 is no way out yet
        QVERIFY(ip("route add default via 10.202.0.1 dev up2 metric 200"));
        LinkSample::Traffic traffic = sampling.next();
        QCOMPARE(traffic.sentBytesPerSecond, 0.0);

        const TrafficTotals before = procCounters("up2");
        QVERIFY(sendUdp("10.202.0.1", 2'000'000, "up2"));
        traffic = sampling.next();
        const double sent = double(difference(before, procCounters("up2")).sentBytes);
        QVERIFY2(qAbs(traffic.sentBytesPerSecond - sent) <= 0.03 * sent,
                 qPrintable(QString::number(traffic.sentBytesPerSecond)));

        QVERIFY(sendUdp("10.201.0.1", 1'000'000, "up1"));
        QVERIFY(ip("link del up1"));
        traffic = sampling.next();
        QCOMPARE(traffic.sentBytesPerSecond, 0.0); // its bytes left with it, and nothing went back

        QVERIFY(ip("route del default dev up2"));
        QVERIFY(sendUdp("10.202.0.1", 1'000'000, "up2"));
        QCOMPARE(sampling.next().sentBytesPerSecond, 0.0); // no way out: no link counts
        QVERIFY(ip("link del up2"));
    }
};

QTEST_GUILESS_MAIN(tst_OutsideLinks)
#include "tst_OutsideLinks.moc"
