// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/UsageReporter.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace Linkpace;

namespace {

// Each non-empty line is parsed as one JSON object, in file order. A file that cannot be opened
// gives an empty list, so a test on an absent log sees zero events here instead of failing.
QList<QJsonObject> eventsIn(const QString &path)
{
    QFile file(path);
    QList<QJsonObject> events;
    if (!file.open(QIODevice::ReadOnly))
        return events;
    // Splitting on '\n' leaves an empty piece after the final newline, which the isEmpty check
    // drops. A line that does not parse still adds an entry, as an empty object.
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.isEmpty())
            events.append(QJsonDocument::fromJson(line).object());
    }
    return events;
}

} // namespace

class tst_UsageReporter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The event tracked before start() must leave no line, so exactly two appear. The user id and
    // country set after start() are attached to later events. A property value holding a newline
    // and quotes must come back intact, so the writer has to escape it to keep one event per line.
    void eventsAreRecordedOnlyOnceStarted()
    {
        QTemporaryDir dir;
        // The "data" subdirectory does not exist in the fresh temporary dir, so finding events
        // later shows the reporter creates missing parent directories.
        UsageReporter reporter(dir.filePath("data/usage.jsonl"));
        reporter.trackEvent("Before start");
        reporter.start("3f2c1a9e-0000-4000-8000-00000000abcd",
                       {UsageReporter::Service::Analytics, UsageReporter::Service::Crashes});
        reporter.setUserId("B8E2A1C0-0000-4000-8000-00000000FFFF");
        reporter.setCountryCode("de");
        reporter.trackEvent("App_Launch");
        reporter.trackEvent("Start Wifi Scan", {{"ssid", "line\nbreak \"quoted\""}});

        const auto events = eventsIn(reporter.path());
        QCOMPARE(events.size(), 2);
        QCOMPARE(events[0].value("event").toString(), "App_Launch");
        QCOMPARE(events[0].value("user").toString(), "B8E2A1C0-0000-4000-8000-00000000FFFF");
        QCOMPARE(events[0].value("country").toString(), "de");
        QCOMPARE(events[1].value("properties").toObject().value("ssid").toString(),
                 "line\nbreak \"quoted\"");
        // The raw bytes are searched, not the parsed events, so the check also covers keys and any
        // text outside property values.
        QFile file(reporter.path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("3f2c1a9e")); // the secret is never written
    }

    // Two starts that leave analytics off: an empty secret with analytics requested, and a
    // non-empty secret with only crash reports.
    void withoutASecretNothingIsRecorded_data()
    {
        QTest::addColumn<QString>("secret");
        QTest::addColumn<bool>("analytics");
        QTest::newRow("no secret") << "" << true;
        QTest::newRow("crash reports only") << "secret" << false;
    }

    void withoutASecretNothingIsRecorded()
    {
        QFETCH(QString, secret);
        QFETCH(bool, analytics);
        QTemporaryDir dir;
        UsageReporter reporter(dir.filePath("usage.jsonl"));
        reporter.start(secret,
                       analytics ? QList {UsageReporter::Service::Analytics}
                                 : QList {UsageReporter::Service::Crashes});
        reporter.trackEvent("App_Launch");
        // Not even an empty file may appear, so the reporter must not create the file before it
        // has an event to write.
        QVERIFY(!QFile::exists(reporter.path()));
    }

    // A 1000-byte cap with 100 events forces rotation into path + ".1". Both files stay within the
    // cap, and the seam loses nothing: the last n in ".1" is one less than the first n in the
    // current file.
    void theFileStaysWithinItsCap()
    {
        QTemporaryDir dir;
        // The second argument is the byte cap for each file.
        UsageReporter reporter(dir.filePath("usage.jsonl"), 1000);
        reporter.start("secret", {UsageReporter::Service::Analytics});
        for (int i = 0; i < 100; ++i)
            reporter.trackEvent("ClickOpenInspector", {{"n", i}});
        QVERIFY(QFileInfo(reporter.path()).size() <= 1000);
        QVERIFY(QFileInfo(reporter.path() + ".1").size() <= 1000);
        const auto latest = eventsIn(reporter.path());
        QCOMPARE(latest.last().value("properties").toObject().value("n").toInt(), 99);
        // For example, if the current file starts at n = 87, the rotated file must end at n = 86.
        QCOMPARE(eventsIn(reporter.path() + ".1")
                     .last()
                     .value("properties")
                     .toObject()
                     .value("n")
                     .toInt(),
                 latest.first().value("properties").toObject().value("n").toInt() - 1);
    }
};

QTEST_GUILESS_MAIN(tst_UsageReporter)
#include "tst_UsageReporter.moc"
