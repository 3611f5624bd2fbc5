// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/ResolvedDns.h"
#include "PrivateBus.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QTest>
#include <QThread>

#include <sys/socket.h>

using namespace Linkpace;
using Server = ResolvedDns::Server;

namespace {

// Builds a byte string from literal byte values; each value fits a quint8, so char(value) keeps
// the exact byte.
QByteArray bytes(std::initializer_list<quint8> values)
{
    QByteArray data;
    for (quint8 value : values)
        data.append(char(value));
    return data;
}

// Addresses as raw bytes in network order, 4 for IPv4 and 16 for IPv6, the form resolve1 carries
// them in.
const QByteArray kRouter = bytes({192, 168, 1, 1});
const QByteArray kIsp = bytes({203, 0, 113, 53});
const QByteArray kIspV6 = bytes({0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x35});
const QByteArray kQuad9 = bytes({9, 9, 9, 9});

} // namespace

// resolve1's DNS entries as they travel on the bus: a(iiay).
struct DnsEntry
{
    // Index 0 marks a global server, any other value a link's own.
    int interfaceIndex = 0;
    int family = 0;
    QByteArray address;
};
// Lets DnsEntry and QList<DnsEntry> travel as QVariant, which the DNS property and its reply need.
Q_DECLARE_METATYPE(DnsEntry)

QDBusArgument &operator<<(QDBusArgument &argument, const DnsEntry &entry)
{
    // Begin and end wrap the three fields as one (iiay) structure, so a list of them marshals as
    // a(iiay).
    argument.beginStructure();
    argument << entry.interfaceIndex << entry.family << entry.address;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, DnsEntry &entry)
{
    argument.beginStructure();
    // Reads the fields back in the order they were written.
    argument >> entry.interfaceIndex >> entry.family >> entry.address;
    argument.endStructure();
    return argument;
}

// A stand-in for systemd-resolved's manager object with its DNS property.
class FakeResolved : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.resolve1.Manager")
    Q_PROPERTY(QList<DnsEntry> DNS READ dns)

public:
    using QObject::QObject;
    // Each read of the property is counted, which aHungResolvedIsLeftAloneForAWhile uses to tell
    // whether a question reached the service.
    QList<DnsEntry> dns() const
    {
        // Incremented on the service thread and read on the test thread, hence an atomic; mutable
        // because the getter is const.
        ++reads;
        // One global server and one for link 3, so both the link's own case and the fallback can
        // be asked for.
        return {{0, AF_INET, kQuad9}, {3, AF_INET, kRouter}};
    }
    mutable QAtomicInt reads;
};

class tst_ResolvedDns : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chooseServers_data()
    {
        QTest::addColumn<QList<Server>>("servers");
        QTest::addColumn<int>("linkIndex");
        QTest::addColumn<QStringList>("chosen");
        // A global server, two for link 3 in IPv4 then IPv6 order, and one for link 5.
        const QList<Server> listed {
            {0, AF_INET, kQuad9}, {3, AF_INET, kRouter}, {3, AF_INET6, kIspV6}, {5, AF_INET, kIsp}};
        // Link 3 yields only its own two, as text and in the listed order; the global server is
        // left out.
        QTest::newRow("the link's own, in order")
            << listed << 3 << QStringList {"192.168.1.1", "2001:db8::35"};
        QTest::newRow("another link's") << listed << 5 << QStringList {"203.0.113.53"};
        // Link 4 has no entries of its own, so the index-0 server is chosen instead.
        QTest::newRow("a link without servers: the global ones")
            << listed << 4 << QStringList {"9.9.9.9"};
        QTest::newRow("no default route: the global ones")
            << listed << 0 << QStringList {"9.9.9.9"};
        // Sixteen bytes tagged AF_INET, four tagged AF_INET6, an unknown family 99 and an empty
        // address are all dropped; only the last entry fits, so it is the only one chosen.
        QTest::newRow("lengths and families that do not fit are left out")
            << QList<Server> {{3, AF_INET, kIspV6},
                              {3, AF_INET6, kRouter},
                              {3, 99, kRouter},
                              {3, AF_INET, QByteArray()},
                              {3, AF_INET, kIsp}}
            << 3 << QStringList {"203.0.113.53"};
        // An empty list gives an empty result, not an error.
        QTest::newRow("none at all") << QList<Server> {} << 3 << QStringList {};
    }

    void chooseServers()
    {
        QFETCH(QList<Server>, servers);
        QFETCH(int, linkIndex);
        QFETCH(QStringList, chosen);
        QCOMPARE(ResolvedDns::chooseServers(servers, linkIndex), chosen);
    }

    void configFiles_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("servers");
        QTest::addColumn<bool>("onlyStub");
        // Comment and options lines give no server; a list of only the local stub counts as
        // onlyStub.
        QTest::newRow("the stub") << QByteArray("# managed\nnameserver 127.0.0.53\noptions edns0\n")
                                  << QStringList {"127.0.0.53"} << true;
        QTest::newRow("both stubs") << QByteArray("nameserver 127.0.0.53\nnameserver 127.0.0.54")
                                    << QStringList {"127.0.0.53", "127.0.0.54"} << true;
        // Leading blanks, a tab and a trailing space around the keyword and address are tolerated;
        // a search line gives nothing.
        QTest::newRow("upstream servers")
            << QByteArray("search home.arpa\n nameserver\t192.0.2.1 \nnameserver 2001:db8::1\n")
            << QStringList {"192.0.2.1", "2001:db8::1"} << false;
        // One upstream server beside the stub is enough to make onlyLocalStub false.
        QTest::newRow("the stub and another")
            << QByteArray("nameserver 127.0.0.53\nnameserver 192.0.2.1\n")
            << QStringList {"127.0.0.53", "192.0.2.1"} << false;
        // A bare keyword, a host name, a commented line and a longer keyword give no address, and
        // an empty list is not only the stub.
        QTest::newRow("what is no address") << QByteArray(
            "nameserver\nnameserver ns.example\n#nameserver 192.0.2.9\nnameservers 1.1.1.1")
                                            << QStringList {} << false;
    }

    void configFiles()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, servers);
        QFETCH(bool, onlyStub);
        QCOMPARE(ResolvedDns::nameServersInConfig(text), servers);
        // onlyLocalStub judges the list just parsed, so both functions are checked on one input.
        QCOMPARE(ResolvedDns::onlyLocalStub(servers), onlyStub);
    }

    // Without resolve1 on the bus, resolved's own resolv.conf; without that either, nothing.
    void withoutResolvedItsFile()
    {
        // A connection looked up by a name that was never connected is not connected, so
        // ResolvedDns has only its file to go by.
        const QDBusConnection noBus(QStringLiteral("no bus"));
        // The file's servers come back in file order for any link index asked.
        QCOMPARE(ResolvedDns(noBus, LINKPACE_FIXTURES "/net/resolved-upstream.conf").servers(3),
                 (QStringList {"192.0.2.1", "2001:db8::1"}));
        // A missing file gives an empty list.
        QCOMPARE(ResolvedDns(noBus, LINKPACE_FIXTURES "/net/no-such.conf").servers(3),
                 QStringList {});
    }

    // resolve1 on a bus of the test's own: its answer, read as it travels, wins over the file.
    void fromResolvedOnTheBus()
    {
        // Registered before the object is exported and the question is asked, so both sides can
        // marshal the DNS property's type.
        qDBusRegisterMetaType<DnsEntry>();
        qDBusRegisterMetaType<QList<DnsEntry>>();
        PrivateBus bus;
        QVERIFY(bus.isRunning());
        QDBusConnection service = bus.connect(QStringLiteral("resolved"));
        QThread serviceThread; // answers while the question blocks this thread
        FakeResolved resolved;
        // QtDBus delivers calls to the object's thread, so the property is read on serviceThread
        // while dns.servers below blocks this one.
        resolved.moveToThread(&serviceThread);
        serviceThread.start();
        // ExportAllProperties publishes DNS under the interface named in the class info.
        QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/resolve1"), &resolved,
                                       QDBusConnection::ExportAllProperties));
        QVERIFY(service.registerService(QStringLiteral("org.freedesktop.resolve1")));

        const ResolvedDns dns(bus.connect(QStringLiteral("asker")),
                              LINKPACE_FIXTURES "/net/resolved-upstream.conf");
        // Link 3 gets the bus's router entry, not the two servers the file lists.
        QCOMPARE(dns.servers(3), QStringList {"192.168.1.1"});
        // Link 7 has no entry of its own, so the global one is chosen.
        QCOMPARE(dns.servers(7), QStringList {"9.9.9.9"});
        // The service thread is stopped and the object brought back to this thread before both go
        // out of scope.
        serviceThread.quit();
        serviceThread.wait();
        resolved.moveToThread(thread());
    }

    // A resolved that does not answer in time costs one wait: until it has been quiet for a while,
    // the next questions go to its file at once.
    void aHungResolvedIsLeftAloneForAWhile()
    {
        qDBusRegisterMetaType<DnsEntry>();
        qDBusRegisterMetaType<QList<DnsEntry>>();
        PrivateBus bus;
        QVERIFY(bus.isRunning());
        QDBusConnection service = bus.connect(QStringLiteral("resolved"));
        QThread serviceThread; // not started yet: questions wait unanswered
        FakeResolved resolved;
        resolved.moveToThread(&serviceThread);
        QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/resolve1"), &resolved,
                                       QDBusConnection::ExportAllProperties));
        QVERIFY(service.registerService(QStringLiteral("org.freedesktop.resolve1")));

        const QString file = LINKPACE_FIXTURES "/net/resolved-upstream.conf";
        // Its property question will not be answered, since the thread that would serve it is not
        // running.
        const ResolvedDns hung(bus.connect(QStringLiteral("asker")), file);
        // What the file alone gives, to compare the hung asker's answers with.
        const QStringList fromFile =
            ResolvedDns(QDBusConnection(QStringLiteral("no bus")), file).servers(3);
        // The first call waits for the bus reply, gives up and falls back to the file.
        QCOMPARE(hung.servers(3), fromFile); // timed out
        QCOMPARE(hung.servers(3), fromFile); // not asked

        // Once resolved answers, the questions it holds are served in order; a fresh asker's
        // answer comes after them, so by then it has seen every question that reached it.
        serviceThread.start();
        const ResolvedDns fresh(bus.connect(QStringLiteral("fresh")), file);
        QCOMPARE(fresh.servers(3), QStringList {"192.168.1.1"});
        // Two reads: the hung asker's one held question and the fresh asker's; the second hung
        // call never reached the bus.
        QCOMPARE(resolved.reads.loadRelaxed(), 2);
        serviceThread.quit();
        serviceThread.wait();
        resolved.moveToThread(thread());
    }
};

// The tests need an event loop but no widgets.
QTEST_GUILESS_MAIN(tst_ResolvedDns)
#include "tst_ResolvedDns.moc"
