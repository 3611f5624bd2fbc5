// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryFile>
#include <QTest>

// The diagnostic program as a user runs it: its JSON on a scene, and on this machine's kernel.
class tst_WifiProbe : public QObject
{
    Q_OBJECT

    // The program's standard output; empty when it failed.
    static QByteArray run(const QString &scene, const QStringList &arguments = {})
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("LINKPACE_WIFI_SCENE"));
        if (!scene.isEmpty())
            environment.insert(QStringLiteral("LINKPACE_WIFI_SCENE"), scene);
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(LINKPACE_WIFI_PROBE), arguments);
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            return {};
        return process.readAllStandardOutput();
    }

    static QJsonObject probe(const QString &scene)
    {
        return QJsonDocument::fromJson(run(scene)).object();
    }

private Q_SLOTS:
    void onAScene()
    {
        const QJsonObject out = probe(QStringLiteral(LINKPACE_FIXTURES "/wifi-scene-roaming.json"));
        const QJsonObject interface = out.value(u"interface").toObject();
        QCOMPARE(interface.value(u"interfaceName").toString(), QStringLiteral("wlp3s0"));
        QCOMPARE(interface.value(u"ssid").toString(), QStringLiteral("Lindgren-Home"));
        QCOMPARE(interface.value(u"ssidData").toString(),
                 QString::fromLatin1(QByteArray("Lindgren-Home").toHex()));
        QCOMPARE(interface.value(u"transmitRate").toDouble(), 866.7);
        QCOMPARE(interface.value(u"security").toInteger(), 13);
        QCOMPARE(interface.value(u"activePHYMode").toInteger(), 5);
        QCOMPARE(interface.value(u"wlanChannel").toObject().value(u"channelWidth").toInteger(), 3);
        QVERIFY(interface.value(u"powerOn").toBool());
        QVERIFY(out.value(u"scanError").isNull());

        const QJsonArray networks = out.value(u"cachedScanResults").toArray();
        QCOMPARE(networks.size(), 3);
        const QJsonObject cafe = networks.at(2).toObject();
        QCOMPARE(cafe.value(u"ssid").toString(), QStringLiteral("Café Sonnenschein Gast"));
        QVERIFY(cafe.value(u"noiseMeasurement").isNull()); // unknown, not 0
        QVERIFY(cafe.value(u"countryCode").isNull());
        QCOMPARE(cafe.value(u"supportedSecurity").toArray(), QJsonArray {0});
        QCOMPARE(cafe.value(u"supportedPHYModes").toArray(), (QJsonArray {2, 3, 4}));
        QCOMPARE(networks.at(1).toObject().value(u"supportedPHYModes").toArray(),
                 (QJsonArray {1, 4, 5, 6}));
    }

    // The scene roams at 0.3 s, leaves at 1.0 s and joins at 1.7 s; the watch ends 2 s after the
    // first event, long before its own limit.
    void watchOnAScene()
    {
        // The scene's changes five seconds later than the fixture's: a probe built with the
        // sanitizers, started with many others, may take seconds to start watching.
        QFile fixture(QStringLiteral(LINKPACE_FIXTURES "/wifi-scene-roaming.json"));
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        QJsonObject scene = QJsonDocument::fromJson(fixture.readAll()).object();
        QJsonArray changes;
        for (const QJsonValue &change : scene.value(u"changes").toArray()) {
            QJsonObject later = change.toObject();
            later.insert(u"at", later.value(u"at").toDouble() + 5.0);
            changes.append(later);
        }
        scene.insert(u"changes", changes);
        QTemporaryFile later;
        QVERIFY(later.open());
        later.write(QJsonDocument(scene).toJson());
        later.close();
        const QList<QByteArray> lines =
            run(later.fileName(), {QStringLiteral("--watch"), QStringLiteral("10")})
                .trimmed()
                .split('\n');
        // A roam, a leave and a join. Each line names the network joined when it is printed, a
        // moment after its event, so only the last one's is sure: nothing changes after the join.
        QCOMPARE(lines.size(), 3);
        const QJsonObject last = QJsonDocument::fromJson(lines.last()).object();
        QCOMPARE(last.value(u"ssid").toString(), QStringLiteral("Café Sonnenschein Gast"));
        for (const QByteArray &line : lines) {
            const QJsonObject event = QJsonDocument::fromJson(line).object();
            QCOMPARE(event.value(u"event").toString(), QStringLiteral("ssidDidChange"));
            QCOMPARE(event.value(u"interface").toString(), QStringLiteral("wlp3s0"));
        }
    }

    void withoutWifi()
    {
        const QJsonObject out = probe(QStringLiteral(LINKPACE_FIXTURES "/no-such-scene.json"));
        QVERIFY(out.contains(u"interface"));
        QVERIFY(out.value(u"interface").isNull());
        QVERIFY(out.value(u"cachedScanResults").isNull());
    }
};

QTEST_GUILESS_MAIN(tst_WifiProbe)
#include "tst_WifiProbe.moc"
