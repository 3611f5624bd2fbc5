#include "Platform/Net/RouteReachability.h"
#include "Platform/Net/RtnetlinkReachabilityMonitor.h"

#include <QProcess>
#include <QTest>

#include <sched.h>

using namespace Linkpace;
using RouteReachability::Link;
using RouteReachability::Route;

namespace {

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
        const Link lo {1, true, true};
        const Link eth {2, true, false};
        const Link ethDown {2, false, false};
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
        QTest::newRow("unknown link")
            << QList<Route> {{0, true, {7}}} << QList<Link> {lo, eth} << false;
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

    void monitorFollowsRoutes()
    {
        if (!m_ownNamespace)
            QSKIP("cannot make a network namespace (needs CAP_SYS_ADMIN)");
        RtnetlinkReachabilityMonitor monitor;
        QStringList reports;
        monitor.setReachableHandler([&reports](ReachabilityMonitor *) { reports << "up"; });
        monitor.setUnreachableHandler([&reports](ReachabilityMonitor *) { reports << "down"; });
        QVERIFY(monitor.startNotifier());
        QVERIFY(reports.isEmpty()); // reports come from the event loop, the first one too
        // A new namespace has only its loopback, down: the state found is reported.
        QTRY_COMPARE(reports, QStringList {"down"});

        QVERIFY(ip({"link", "set", "lo", "up"}));
        QVERIFY(ip({"route", "add", "default", "dev", "lo"}));
        QVERIFY(ip({"link", "add", "d0", "type", "veth", "peer", "name", "d1"}));
        QVERIFY(ip({"addr", "add", "10.99.0.1/24", "dev", "d0"}));
        QVERIFY(ip({"link", "set", "d1", "up"}));
        QVERIFY(ip({"link", "set", "d0", "up"}));
        QVERIFY(ip({"route", "add", "default", "via", "10.99.0.254", "dev", "d0", "metric", "10"}));
        QTRY_COMPARE(reports, (QStringList {"down", "up"}));

        QVERIFY(ip({"link", "set", "d0", "down"}));
        QTRY_COMPARE(reports, (QStringList {"down", "up", "down"}));

        // Stopped, it reports nothing; started again, it reports what it finds.
        monitor.stopNotifier();
        QVERIFY(ip({"link", "set", "d0", "up"}));
        QVERIFY(ip({"route", "add", "default", "via", "10.99.0.254", "dev", "d0", "metric", "10"}));
        QCOMPARE(reports.size(), 3);
        QVERIFY(monitor.startNotifier());
        QTRY_COMPARE(reports, (QStringList {"down", "up", "down", "up"}));
    }
};

QTEST_GUILESS_MAIN(tst_RouteReachability)
#include "tst_RouteReachability.moc"
