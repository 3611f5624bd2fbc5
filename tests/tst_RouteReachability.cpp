// SPDX-License-Identifier: GPL-3.0-or-later
#include "Net/RouteReachability.h"
#include "Net/RtnetlinkReachabilityMonitor.h"
#include "RtnetlinkReplies.h"

#include <QProcess>
#include <QTest>

#include <sched.h>

using namespace Linkpace;
using RouteReachability::Link;
using RouteReachability::Route;
using namespace RtnetlinkReplies;

namespace {

// Runs the ip tool and waits for it; true only on exit status 0, so a tool that cannot start also
// gives false.
bool ip(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("ip"), arguments) == 0;
}

} // namespace

class tst_RouteReachability : public QObject
{
    Q_OBJECT

    bool m_ownNamespace = false;

private Q_SLOTS:
    // Where unshare fails, for want of privilege, m_ownNamespace stays false and
    // monitorFollowsRoutes is skipped.
    void initTestCase()
    {
        // A network namespace of this process alone: its changes touch nothing else.
        m_ownNamespace = ::unshare(CLONE_NEWNET) == 0;
    }

    void decide_data()
    {
        QTest::addColumn<QList<Route>>("routes");
        QTest::addColumn<QList<Link>>("links");
        QTest::addColumn<bool>("reachable");
        // Links read {index, up and running, loopback}; routes read {prefix length, unicast,
        // next-hop link indices}.
        const Link lo {1, true, true};
        const Link eth {2, true, false};
        const Link ethDown {2, false, false};
        // Only a unicast default route, prefix length 0, with a next hop on a known, up,
        // non-loopback link makes the result true; each row below breaks one of these.
        QTest::newRow("default over an up link")
            << QList<Route> {{0, true, {2}}} << QList<Link> {lo, eth} << true;
        QTest::newRow("no routes") << QList<Route> {} << QList<Link> {lo, eth} << false;
        QTest::newRow("only a subnet route")
            << QList<Route> {{24, true, {2}}} << QList<Link> {lo, eth} << false;
        QTest::newRow("default over a down link")
            << QList<Route> {{0, true, {2}}} << QList<Link> {lo, ethDown} << false;
        QTest::newRow("default over loopback")
            << QList<Route> {{0, true, {1}}} << QList<Link> {lo, eth} << false;
        QTest::newRow("blackhole default")
            << QList<Route> {{0, false, {2}}} << QList<Link> {lo, eth} << false;
        // Index 7 matches no listed link, so its hop cannot be judged usable.
        QTest::newRow("unknown link")
            << QList<Route> {{0, true, {7}}} << QList<Link> {lo, eth} << false;
        // Link 3 is down but link 2 is usable, and one usable hop is enough.
        QTest::newRow("one usable next hop of two")
            << QList<Route> {{0, true, {3, 2}}} << QList<Link> {lo, eth, {3, false, false}} << true;
    }

    void decide()
    {
        QFETCH(QList<Route>, routes);
        QFETCH(QList<Link>, links);
        QFETCH(bool, reachable);
        QCOMPARE(RouteReachability::isReachable(routes, links), reachable);
    }

    void linksFromReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<std::optional<bool>>("done");
        QTest::addColumn<QList<Link>>("links");
        // Four links covering each flag mix; only IFF_UP together with IFF_RUNNING reads as up and
        // running.
        const QByteArray dump = linkMessage(1, IFF_UP | IFF_RUNNING | IFF_LOOPBACK, "lo")
            + linkMessage(2, IFF_UP | IFF_RUNNING, "eth0")
            + linkMessage(3, IFF_UP, "eth1") // no carrier
            + linkMessage(4, IFF_RUNNING, "eth2") + doneMessage();
        // The done message makes the result true; every link is appended in dump order.
        QTest::newRow("a dump") << dump << std::optional(true)
                                << QList<Link> {{1, true, true},
                                                {2, true, false},
                                                {3, false, false},
                                                {4, false, false}};
        // An error reply gives no result at all, and the found list is not checked.
        QTest::newRow("refused") << errorMessage() << std::optional<bool>() << QList<Link> {};
    }

    void linksFromReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(std::optional<bool>, done);
        QFETCH(QList<Link>, links);
        QList<Link> found;
        // addLinks appends to found and returns true at the done message, false when more is to
        // come and nullopt on a refused or damaged reply.
        QCOMPARE(RouteReachability::addLinks(reply, found), done);
        if (done)
            QCOMPARE(found, links);
    }

    // Every family and table counts; next hops come from RTA_OIF or RTA_MULTIPATH.
    void routesFromReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<std::optional<bool>>("done");
        QTest::addColumn<QList<Route>>("routes");
        // A 4-byte IPv4 gateway address.
        const QByteArray gateway("\xc0\xa8\x01\x01", 4);
        // An IPv6 route, a route in table 1000, a local route and a blackhole are all kept; local
        // and blackhole read as not unicast, and the blackhole's interface 0 gives no hop.
        const QByteArray dump = routeMessage(0, RT_TABLE_MAIN, 2, gateway, 100)
            + routeMessage(0, RT_TABLE_MAIN, 3, std::nullopt, 1024, AF_INET6)
            + routeMessage(0, 1000, 4, std::nullopt, 0)
            + routeMessage(32, RT_TABLE_LOCAL, 2, std::nullopt, 0, AF_INET, RTN_LOCAL)
            + routeMessage(0, RT_TABLE_MAIN, 0, std::nullopt, 0, AF_INET, RTN_BLACKHOLE)
            + doneMessage();
        QTest::newRow("a dump") << dump << std::optional(true)
                                << QList<Route> {{0, true, {2}},
                                                 {0, true, {3}},
                                                 {0, true, {4}},
                                                 {32, false, {2}},
                                                 {0, false, {}}};
        // A hop on interface 0 is dropped and the other two keep their order; with no done message
        // the result is false.
        QTest::newRow("several next hops")
            << multipathRouteMessage(0, nextHops({{5, gateway}, {0, {}}, {2, {}}}), 0)
            << std::optional(false) << QList<Route> {{0, true, {5, 2}}};
        const QByteArray hops = nextHops({{5, gateway}, {2, gateway}});
        QByteArray longHop = hops;
        // The first hop's length now claims more bytes than the two-hop attribute holds, so the
        // whole reply is refused.
        longHop[0] = char(0x7f); // rtnh_len past the attribute
        QTest::newRow("a next hop past its attribute")
            << multipathRouteMessage(0, longHop, 0) << std::optional<bool>() << QList<Route> {};
        QByteArray longGateway = hops;
        // The byte right after the first rtnexthop header is the start of its gateway attribute's
        // length, now reaching past that hop.
        longGateway[sizeof(rtnexthop)] = char(0x7f); // rta_len past its next hop
        QTest::newRow("a gateway past its next hop")
            << multipathRouteMessage(0, longGateway, 0) << std::optional<bool>() << QList<Route> {};
    }

    void routesFromReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(std::optional<bool>, done);
        QFETCH(QList<Route>, routes);
        QList<Route> found;
        // Same three-way result as addLinks.
        QCOMPARE(RouteReachability::addRoutes(reply, found), done);
        if (done)
            QCOMPARE(found, routes);
    }

    void monitorFollowsRoutes()
    {
        if (!m_ownNamespace)
            QSKIP("cannot make a network namespace (needs CAP_SYS_ADMIN)");
        RtnetlinkReachabilityMonitor monitor;
        QStringList reports;
        // Each report is appended, so the list records their order and count.
        monitor.setReachableHandler([&reports](ReachabilityMonitor *) { reports << "up"; });
        monitor.setUnreachableHandler([&reports](ReachabilityMonitor *) { reports << "down"; });
        QVERIFY(monitor.startNotifier());
        // Nothing is reported during startNotifier itself.
        QVERIFY(reports.isEmpty()); // reports come from the event loop, the first one too
        // A new namespace has only its loopback, down: the state found is reported.
        QTRY_COMPARE(reports, QStringList {"down"});

        // A default route over loopback alone does not count, so these two steps bring no report.
        QVERIFY(ip({"link", "set", "lo", "up"}));
        QVERIFY(ip({"route", "add", "default", "dev", "lo"}));
        // A veth pair gives d0 a carrier once both ends are up, and its address puts the gateway
        // below inside a connected subnet so the route can be added.
        QVERIFY(ip({"link", "add", "d0", "type", "veth", "peer", "name", "d1"}));
        QVERIFY(ip({"addr", "add", "10.99.0.1/24", "dev", "d0"}));
        QVERIFY(ip({"link", "set", "d1", "up"}));
        QVERIFY(ip({"link", "set", "d0", "up"}));
        QVERIFY(ip({"route", "add", "default", "via", "10.99.0.254", "dev", "d0", "metric", "10"}));
        // Several changes, yet a single up: only a change of state is reported.
        QTRY_COMPARE(reports, (QStringList {"down", "up"}));

        // With d0 down the default route through it no longer counts.
        QVERIFY(ip({"link", "set", "d0", "down"}));
        QTRY_COMPARE(reports, (QStringList {"down", "up", "down"}));

        // Stopped, it reports nothing; started again, it reports what it finds.
        monitor.stopNotifier();
        QVERIFY(ip({"link", "set", "d0", "up"}));
        // Added again, because taking d0 down removed it.
        QVERIFY(ip({"route", "add", "default", "via", "10.99.0.254", "dev", "d0", "metric", "10"}));
        // All changes made while stopped bring no report.
        QCOMPARE(reports.size(), 3);
        // Restarting reports the state found, as at the first start.
        QVERIFY(monitor.startNotifier());
        QTRY_COMPARE(reports, (QStringList {"down", "up", "down", "up"}));
    }
};

// The monitor needs an event loop but no widgets.
QTEST_GUILESS_MAIN(tst_RouteReachability)
#include "tst_RouteReachability.moc"
