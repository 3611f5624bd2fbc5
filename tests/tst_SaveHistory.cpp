// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConsoleCapture.h"
#include "SceneClient.h"

#include "History/HistoryStore.h"
#include "History/SaveHistory.h"
#include "Wifi/WifiInterface.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace Linkpace;

namespace {

// A scene joined to one access point that sends `ssid` as its name, byte for byte.
QByteArray joinedScene(const QByteArray &ssid)
{
    // An information element: type byte 0, one length byte, then the SSID's bytes unchanged; every
    // row's name is at most 32 bytes, so the size fits its byte.
    const QByteArray element = QByteArray(1, '\0') + char(ssid.size()) + ssid;
    // The link's bssid matches this network's, which is what makes the scene joined.
    const QJsonObject network {{"bssid", "3c:37:86:10:20:31"},
                               {"frequency", 5180},
                               {"signalMbm", -4800},
                               {"ies", QString::fromLatin1(element.toHex())}};
    const QJsonObject scene {{"interface", QJsonObject {{"name", "wlan0"}}},
                             {"networks", QJsonArray {network}},
                             {"link", QJsonObject {{"bssid", "3c:37:86:10:20:31"}}}};
    return QJsonDocument(scene).toJson();
}

// Writes the scene to a file in dir and builds a client on it; a short write ends the run with
// qFatal instead of testing a half-written file.
std::unique_ptr<WifiClient> clientOver(const QTemporaryDir &dir, const QByteArray &scene)
{
    const QString path = dir.filePath("scene.json");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(scene) != scene.size())
        qFatal("cannot write %s", qPrintable(path));
    file.close();
    return sceneClient(path);
}

} // namespace

class tst_SaveHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Whatever name the network sends is stored as the link reports it and read back unchanged.
    void theJoinedNetworksNameIsStored_data()
    {
        QTest::addColumn<QByteArray>("scene");
        QTest::addColumn<QString>("ssid");

        const auto joined = [](const char *row, const QByteArray &bytes) {
            // A null QString means the expected name is whatever the link reports, read in the
            // test.
            QTest::newRow(row) << joinedScene(bytes) << QString(); // empty: as the link says
        };
        joined("plain", "Lindgren-Home");
        joined("markup", "<b>Free</b> & <i>fast</i>");
        joined("control characters", "a\x1b[31m\r\nb\x07");
        joined("right-to-left override",
               "\xe2\x80\xae"
               "emoH");
        joined("invalid UTF-8", "\xff\xfe\xc3(x");
        joined("NUL inside", QByteArray("a\0b", 3));
        joined("32 bytes", QByteArray(32, 'W'));
        joined("SQL", "x'); DROP TABLE History; --");
        // An empty but not null QString: with no link the record still holds an empty name.
        QTest::newRow("not joined")
            << QByteArray(R"({"interface": {"name": "wlan0"}})") << QString("");
        QTest::newRow("no interface") << QByteArray("{}") << QString("");
    }

    void theJoinedNetworksNameIsStored()
    {
        QFETCH(QByteArray, scene);
        QFETCH(QString, ssid);
        QTemporaryDir dir;
        const auto client = clientOver(dir, scene);
        // Only the joined rows take this path, so their interface must report an SSID.
        if (ssid.isNull()) {
            QVERIFY(client->interface());
            ssid = client->interface()->ssid().value();
        }
        const QDateTime before = QDateTime::currentDateTimeUtc();
        {
            HistoryStore store(dir.filePath("linkpace.sqlite"));
            // The ping 17, download 95.37 and upload 12.5 given here are the values compared
            // below.
            SaveHistory::save(store, *client, 17, 95.37, 12.5);
        }
        HistoryStore reopened(dir.filePath("linkpace.sqlite"));
        const auto records = SaveHistory::fetchAll(reopened);
        QVERIFY(records);
        QCOMPARE(records->size(), 1);
        const History &record = records->first();
        QCOMPARE(record.ssid, std::optional<QString>(ssid)); // never NULL
        QCOMPARE(record.ping, 17);
        QCOMPARE(record.download, 95.37);
        QCOMPARE(record.upload, 12.5);
        QVERIFY(record.date && record.date->timeSpec() == Qt::UTC);
        // The stored time falls between the moment before saving, less a millisecond of slack, and
        // now.
        QVERIFY(*record.date >= before.addMSecs(-1)
                && *record.date <= QDateTime::currentDateTimeUtc());
    }

    // A test that could not be stored is written with the next one.
    void aFailedRecordGoesWithTheNext()
    {
        QTemporaryDir dir;
        const auto client = clientOver(dir, joinedScene("cafe"));
        // A plain file named data where the database's directory would be, so the first save
        // cannot create its file.
        QFile blocker(dir.filePath("data"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        HistoryStore store(dir.filePath("data/linkpace.sqlite"));
        {
            ConsoleCapture console;
            SaveHistory::save(store, *client, 10, 1, 2);
            // Both the save and the fetch fail and say so on the console; the fetch gives no list
            // at all.
            QVERIFY(console.lines().contains("Failed saving"));
            QCOMPARE(SaveHistory::fetchAll(store), std::nullopt);
            QVERIFY(console.lines().contains("Failed"));
        }
        // The record that failed is still pending in the store.
        QVERIFY(store.hasChanges());

        // With the blocker gone, the next save writes the pending record first and then the new
        // one.
        QVERIFY(blocker.remove());
        SaveHistory::save(store, *client, 20, 3, 4);
        const auto records = SaveHistory::fetchAll(store);
        QVERIFY(records);
        QCOMPARE(records->size(), 2);
        QCOMPARE(records->at(0).ping, 10);
        QCOMPARE(records->at(1).ping, 20);
        // Nothing is left pending once both are written.
        QVERIFY(!store.hasChanges());
    }
};

QTEST_GUILESS_MAIN(tst_SaveHistory)
#include "tst_SaveHistory.moc"
