// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Endpoints.h"
#include "Platform/UserDefaults.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Linkpace;

// All slots share m_dir, and each uses its own .ini name so that one test's settings never reach
// another.
class tst_Endpoints : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void defaultsAndOverrides()
    {
        // The settings live in a file inside the temporary folder, so every default below comes
        // from an empty store.
        UserDefaults defaults(m_dir.filePath("endpoints.ini"));
        const Endpoints endpoints(defaults);
        QCOMPARE(endpoints.url(Endpoints::SpeedtestConfigUrl)->scheme(), "https");
        QCOMPARE(endpoints.url(Endpoints::PublicAddressUrl)->scheme(), "http");
        // MakerServerListUrl has no default and gives nullopt rather than an empty URL.
        QCOMPARE(endpoints.url(Endpoints::MakerServerListUrl), std::nullopt);

        // The const Endpoints was built before this set, yet it sees the value, so url() reads the
        // defaults when it is called.
        defaults.set("Endpoints/speedtestConfigUrl", "http://127.0.0.1:8080/speedtest-config.php");
        QCOMPARE(endpoints.url(Endpoints::SpeedtestConfigUrl),
                 QUrl("http://127.0.0.1:8080/speedtest-config.php"));
    }

    void valuesThatFormNoUrl_data()
    {
        QTest::addColumn<QString>("value");
        // Every row must give nullopt: blank, without a scheme, without a host, only a path, or
        // with characters a URL cannot hold.
        QTest::newRow("empty") << "";
        QTest::newRow("blank") << "   ";
        QTest::newRow("no scheme") << "speedtest.example/config";
        QTest::newRow("no host") << "http://";
        QTest::newRow("a path") << "/etc/passwd";
        QTest::newRow("bad characters") << "http://exa mple.org/";
    }

    void valuesThatFormNoUrl()
    {
        QFETCH(QString, value);
        UserDefaults defaults(m_dir.filePath("bad.ini"));
        defaults.set("Endpoints/speedtestServersUrl", value);
        QCOMPARE(Endpoints(defaults).url(Endpoints::SpeedtestServersUrl), std::nullopt);
    }

    void pingSites()
    {
        UserDefaults defaults(m_dir.filePath("sites.ini"));
        const Endpoints endpoints(defaults);
        // An unset key gives nullopt, which is distinct from an empty list; a list that is set
        // comes back whole and in order.
        QCOMPARE(endpoints.pingSites(), std::nullopt);
        defaults.set("Endpoints/pingSites", QStringList {"http://127.0.0.1"});
        QCOMPARE(endpoints.pingSites(), QStringList {"http://127.0.0.1"});
        defaults.set("Endpoints/pingSites", QStringList {"http://127.0.0.1", "http://[::1]"});
        QCOMPARE(endpoints.pingSites(), (QStringList {"http://127.0.0.1", "http://[::1]"}));
    }
};

QTEST_GUILESS_MAIN(tst_Endpoints)
#include "tst_Endpoints.moc"
