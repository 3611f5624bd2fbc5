// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpeedTest/SpeedTestXml.h"

#include <QFile>
#include <QTest>

using namespace Linkpace;
using SpeedTestXml::Status;

namespace {

QByteArray fixture(const QString &name)
{
    // The path is built from the LINKPACE_FIXTURES macro. A fixture that cannot be opened gives an
    // empty array, which parseServerList reports as NotWellFormed (the "empty" row), so a missing
    // file fails the test instead of passing quietly.
    QFile file(QStringLiteral(LINKPACE_FIXTURES "/speedtest/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A billion-laughs document: ten levels of tenfold entities.
QByteArray entityBomb()
{
    // a0 is three characters and each later level holds ten references to the one below, so a9
    // stands for 10^9 copies of "lol", about three billion characters once expanded.
    QByteArray dtd = "<!DOCTYPE settings [<!ENTITY a0 \"lol\">";
    for (int i = 1; i < 10; ++i)
        dtd += "<!ENTITY a" + QByteArray::number(i) + " \""
            + QByteArray("&a" + QByteArray::number(i - 1) + ";").repeated(10) + "\">";
    // Only the name attribute uses the deepest entity. The rest of the server is complete, so the
    // NotWellFormed status can only come from the entities.
    return dtd
        + "]><settings><servers><server url=\"u\" lat=\"1\" lon=\"1\" name=\"&a9;\" "
          "country=\"c\" cc=\"c\" sponsor=\"s\" id=\"1\" host=\"h\"/></servers></settings>";
}

// A server element complete but for what `url` makes of it.
QByteArray server(const QByteArray &url)
{
    // Every attribute except url is fixed and readable, so the test's outcome turns on the upload
    // address alone.
    return "<server url=\"" + url
        + "\" lat=\"1\" lon=\"1\" name=\"n\" country=\"c\" cc=\"c\" sponsor=\"s\" id=\"1\" "
          "host=\"h.example\"/>";
}

// A list of servers on the meridian, each `km` north of 0°N 0°E (a negative distance: its
// latitude does not read), named by its distance and a letter for ties.
QByteArray meridianList(const QStringList &servers)
{
    QByteArray list = "<settings><servers>";
    for (const QString &server : servers) {
        // Each entry is "km cc". The first field is both the distance and the server id, so a kept
        // list can be compared as distances.
        const QString id = server.section(u' ', 0, 0);
        const int km = id.toInt();
        // A degree of latitude is about 111.195 km, so "20" gives about 0.1799°. Nine significant
        // digits keep the distance order exact, and a negative km writes "x", which coordinate()
        // reads as kUnknownCoordinate.
        const QString lat = km < 0 ? QStringLiteral("x") : QString::number(km / 111.195, 'g', 9);
        list += QStringLiteral("<server url=\"http://h.example/up\" lat=\"%1\" lon=\"0\" "
                               "name=\"n\" country=\"c\" cc=\"%2\" sponsor=\"s\" id=\"%3\" "
                               "host=\"h.example\"/>")
                    .arg(lat, server.section(u' ', 1, 1), id)
                    .toUtf8();
    }
    return list + "</servers></settings>";
}

} // namespace

// Feeds parseServerList, serverListDocument, parseConfig and coordinate() with fixtures and
// hand-built documents, then checks the status, the servers kept and the values read.
class tst_SpeedTestXml : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void serverList()
    {
        ServerInfo prototype;
        prototype.pingurl = QStringLiteral("https://ping.example/favicon.ico");
        prototype.downloadurl = QStringLiteral("https://download.example/big.dmg");
        // The prototype supplies ping and download addresses. Each parsed server copies them, and
        // the rest of its fields come from the document.
        const auto list = SpeedTestXml::parseServerList(fixture("servers.xml"), prototype);
        QCOMPARE(list.status, Status::Ok);
        // The server without a sponsor and the one without a usable host are skipped.
        QCOMPARE(list.servers.size(), 3);
        const ServerInfo &berlin = list.servers[0];
        QCOMPARE(berlin.id, QStringLiteral("1001"));
        QCOMPARE(berlin.uploadurl,
                 QStringLiteral("http://speed.example.net:8080/speedtest/upload.php"));
        QCOMPARE(berlin.hostname, QStringLiteral("speed.example.net")); // the port is dropped
        QCOMPARE(berlin.lat, 52.52f);
        QCOMPARE(berlin.lon, 13.405f);
        QCOMPARE(berlin.cc, QStringLiteral("DE"));
        QCOMPARE(berlin.pingurl, prototype.pingurl);
        QCOMPARE(berlin.downloadurl, prototype.downloadurl);
        QCOMPARE(list.servers[1].sponsor, QStringLiteral("Example & Co"));
        // One unreadable attribute marks just that coordinate unknown. The server itself is still
        // kept.
        QCOMPARE(list.servers[2].lat, kUnknownCoordinate); // "abc"
        QCOMPARE(list.servers[2].lon, 2.35f);
    }

    void keptServers_data()
    {
        QTest::addColumn<QStringList>("servers"); // "km cc", in document order
        QTest::addColumn<bool>("positioned"); // the client at 0°N 0°E, or nowhere known
        QTest::addColumn<QString>("region");
        QTest::addColumn<QStringList>("kept"); // in document order
        const QStringList five {"50 DE", "10 DE", "40 DE", "20 DE", "30 DE"};
        // Distances in document order are 50, 10, 40, 20, 30. The three nearest are 10, 20 and 30,
        // and they come back in the order they appear.
        QTest::newRow("the nearest") << five << true << "" << QStringList {"10", "20", "30"};
        QTest::newRow("without a position, the first")
            << five << false << "" << QStringList {"50", "10", "40"};
        // Distance -1 is written as latitude "x", so the server is never counted among the
        // nearest, even though -1 is the smallest number.
        QTest::newRow("an unreadable position is never near")
            << QStringList {"-1 DE", "10 DE", "20 DE", "30 DE"} << true << ""
            << QStringList {"10", "20", "30"};
        // The nearest three are 10, 20 and 30, and the region's first two are 40 and 50. The two
        // sets are joined into one list in document order.
        QTest::newRow("the region's first besides")
            << QStringList {"10 DE", "20 DE", "30 DE", "40 FR", "50 FR", "60 FR"} << true << "FR"
            << QStringList {"10", "20", "30", "40", "50"};
        // The region's first two are 50 and 10, and the nearest are 10, 20 and 30. Server 10 is in
        // both sets but appears only once, giving four servers.
        QTest::newRow("near and of the region, kept once")
            << five << true << "DE" << QStringList {"50", "10", "20", "30"};
        // Four servers tie at 7 km, so the earlier three in the document win. Their ids are all
        // "7", so only the country codes can tell them apart.
        QTest::newRow("of as near, the earlier") << QStringList {"7 DE", "7 FR", "7 IT", "7 ES"}
                                                 << true << "" << QStringList {"7", "7", "7"};
    }

    // A list keeps the three nearest servers and the first two of the region.
    void keptServers()
    {
        QFETCH(QStringList, servers);
        QFETCH(bool, positioned);
        QFETCH(QString, region);
        QFETCH(QStringList, kept);
        SpeedTestXml::Keep keep;
        keep.nearest = 3;
        keep.ofRegion = 2;
        if (positioned)
            keep.position = Location {{}, 0, 0, {}};
        if (!region.isEmpty())
            keep.region = region;
        const auto list = SpeedTestXml::parseServerList(meridianList(servers), {}, keep);
        QCOMPARE(list.status, Status::Ok);
        QStringList ids, countries;
        for (const ServerInfo &server : list.servers) {
            ids.append(server.id);
            countries.append(server.cc);
        }
        QCOMPARE(ids, kept);
        if (QTest::currentDataTag() == QLatin1String("of as near, the earlier"))
            QCOMPARE(countries, (QStringList {"DE", "FR", "IT"}));
    }

    // What a cache file holds: the kept servers written out, which read back as they were.
    void serverListDocumentReadsBack()
    {
        ServerInfo prototype;
        prototype.pingurl = QStringLiteral("https://ping.example/favicon.ico");
        QList<ServerInfo> servers;
        ServerInfo plain = prototype;
        plain.uploadurl = QStringLiteral("http://speed.example.net:8080/speedtest/upload.php");
        plain.lat = 52.52f;
        plain.lon = -13.405f;
        plain.name = QStringLiteral("Berlin");
        plain.country = QStringLiteral("Germany");
        plain.cc = QStringLiteral("DE");
        // The sponsor holds &, <, > and both kinds of quote, so the writer must escape every one
        // of them for the attribute to read back the same.
        plain.sponsor = QStringLiteral("Example & Co <\"quoted\"> 'x'");
        plain.id = QStringLiteral("1001");
        plain.hostname = QStringLiteral("speed.example.net");
        servers.append(plain);
        ServerInfo odd = plain;
        odd.id = QStringLiteral("1002");
        odd.lat = kUnknownCoordinate;
        // A tab, a newline and runs of blanks are whitespace that an XML reader normalises in
        // attribute values. They survive only if the writer escapes them as character references.
        odd.name = QStringLiteral("Zürich\tline\nbreak  two  blanks");
        odd.hostname = QStringLiteral("2001:db8::1");
        odd.uploadurl = QStringLiteral("https://[2001:db8::1]/upload.php");
        servers.append(odd);
        ServerInfo tiny = plain;
        tiny.id = QStringLiteral("1003");
        // A tiny latitude and a longitude at the edge of its range check that the written number
        // is precise enough to read back as the same float.
        tiny.lat = 1e-7f;
        tiny.lon = 180.0f;
        servers.append(tiny);
        const auto list =
            SpeedTestXml::parseServerList(SpeedTestXml::serverListDocument(servers), prototype);
        QCOMPARE(list.status, Status::Ok);
        QCOMPARE(list.servers.size(), servers.size());
        for (qsizetype i = 0; i < servers.size(); ++i)
            QVERIFY2(list.servers[i] == servers[i], qPrintable(servers[i].id));
    }

    void serverListFailures_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Status>("status");
        QTest::newRow("error page")
            << QByteArray("<html><body>502 Bad Gateway</body>") << Status::NotWellFormed;
        QTest::newRow("not XML") << QByteArray("{\"servers\": []}") << Status::NotWellFormed;
        QTest::newRow("empty") << QByteArray() << Status::NotWellFormed;
        // The first 400 bytes of a valid reply stop partway through, so the document has no end.
        QTest::newRow("cut short") << fixture("servers.xml").left(400) << Status::NotWellFormed;
        QTest::newRow("no servers")
            << QByteArray("<settings><servers/></settings>") << Status::NothingFound;
        // The servers are well formed but sit under a root other than settings, so none are found.
        QTest::newRow("other root")
            << QByteArray("<config><servers><server url=\"u\" lat=\"1\" lon=\"1\" name=\"n\" "
                          "country=\"c\" cc=\"c\" sponsor=\"s\" id=\"1\" host=\"h\"/></servers>"
                          "</config>")
            << Status::NothingFound;
        QTest::newRow("entity expansion") << entityBomb() << Status::NotWellFormed;
        QTest::newRow("external entity")
            << QByteArray("<!DOCTYPE settings [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                          "<settings><servers><server url=\"u\" lat=\"1\" lon=\"1\" name=\"&x;\" "
                          "country=\"c\" cc=\"c\" sponsor=\"s\" id=\"1\" host=\"h\"/></servers>"
                          "</settings>")
            << Status::NotWellFormed;
        // A million references to a single-server entity would each expand into a full server
        // element. The document is refused whole.
        QTest::newRow("a million servers from an entity") << "<!DOCTYPE settings [<!ENTITY s '"
                + server("http://h.example/up") + "'>]><settings><servers>"
                + QByteArray("&s;").repeated(1000000)
                + "</servers></settings>" << Status::NotWellFormed;
        // None of the three upload addresses is usable, so all three servers are dropped. The
        // status is still Ok and the list empty, which serverListFailures checks like any other
        // row.
        QTest::newRow("upload addresses of other schemes")
            << "<settings><servers>" + server("file:///etc/passwd") + server("ftp://h.example/up")
                + server("h.example/up") + "</servers></settings>"
            << Status::Ok;
        // 4 << 20 is 4,194,304 bytes of 0x01, a control character XML does not allow, and the
        // document is never closed.
        QTest::newRow("megabytes of junk")
            << QByteArray("<settings><servers>") + QByteArray(4 << 20, '\x01')
            << Status::NotWellFormed;
        // The reader would keep an entry for each of the open elements.
        QTest::newRow("nested a million deep after the servers") << "<settings><servers>"
                + server("http://h.example/up") + QByteArray("<a>").repeated(1000000)
                + QByteArray("</a>").repeated(1000000)
                + "</servers></settings>" << Status::NotWellFormed;
    }

    void serverListFailures()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Status, status);
        // Every row, the Ok one included, must leave no servers behind.
        const auto list = SpeedTestXml::parseServerList(bytes, {});
        QCOMPARE(list.status, status);
        QVERIFY(list.servers.isEmpty());
    }

    void config_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Status>("status");
        QTest::addColumn<bool>("hasClient");
        QTest::newRow("service reply") << fixture("config.xml") << Status::Ok << true;
        // A client without lon is not reported at all, though the document still reads as Ok.
        QTest::newRow("no lon") << QByteArray(
            "<settings><client ip=\"1.2.3.4\" lat=\"1\" isp=\"i\"/></settings>")
                                << Status::Ok << false;
        QTest::newRow("no client")
            << QByteArray("<settings><times/></settings>") << Status::NothingFound << false;
        QTest::newRow("not XML") << QByteArray("Forbidden") << Status::NotWellFormed << false;
        const QByteArray client = "<client ip=\"203.0.113.7\" lat=\"31.2304\" lon=\"121.4737\" "
                                  "isp=\"Example ISP\"/>";
        // settings plus 31 nested a elements stays within the depth the reader accepts.
        QTest::newRow("elements 31 deep beside the client") << "<settings>" + client
                + QByteArray("<a>").repeated(31) + QByteArray("</a>").repeated(31)
                + "</settings>" << Status::Ok << true;
        // One level deeper fails the whole document, and the client read before the nesting is
        // dropped with it.
        QTest::newRow("elements 32 deep beside the client") << "<settings>" + client
                + QByteArray("<a>").repeated(32) + QByteArray("</a>").repeated(32)
                + "</settings>" << Status::NotWellFormed << false;
    }

    void config()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Status, status);
        QFETCH(bool, hasClient);
        const auto config = SpeedTestXml::parseConfig(bytes);
        QCOMPARE(config.status, status);
        // client behaves like an optional: it tests true only when a client was read.
        QCOMPARE(bool(config.client), hasClient);
        if (hasClient) {
            QCOMPARE(config.client->client_ip, QStringLiteral("203.0.113.7"));
            QCOMPARE(config.client->isp, QStringLiteral("Example ISP"));
            QCOMPARE(config.client->lat, 31.2304f);
            QVERIFY(config.client->isKnown());
        }
    }

    void coordinates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("value");
        QTest::newRow("decimal") << "31.2304" << 31.2304f;
        QTest::newRow("negative") << "-33.8688" << -33.8688f;
        QTest::newRow("exponent") << "1.5e1" << 15.0f;
        QTest::newRow("integer") << "7" << 7.0f;
        QTest::newRow("word") << "abc" << kUnknownCoordinate;
        QTest::newRow("empty") << "" << kUnknownCoordinate;
        QTest::newRow("trailing text") << "12.5N" << kUnknownCoordinate;
        // Only text that is a number from start to end is read; a leading blank counts as extra
        // text.
        QTest::newRow("blank around") << " 12.5" << kUnknownCoordinate;
        QTest::newRow("nan") << "nan" << kUnknownCoordinate;
        QTest::newRow("infinite") << "inf" << kUnknownCoordinate;
        // 1e60 is far past a float's largest value of about 3.4e38, so it reads as unknown, not as
        // infinity.
        QTest::newRow("overflow") << "1e60" << kUnknownCoordinate;
    }

    void coordinates()
    {
        QFETCH(QString, text);
        QFETCH(float, value);
        QCOMPARE(SpeedTestXml::coordinate(text), value);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_SpeedTestXml)
#include "tst_SpeedTestXml.moc"
