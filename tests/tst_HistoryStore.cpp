#include "History/HistoryStore.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace Linkpace;

namespace {

History record(qint32 ping, const std::optional<QString> &ssid)
{
    return History {QDateTime::fromMSecsSinceEpoch(1765700000000 + ping), 8.0, ping, ssid, 1.25};
}

} // namespace

class tst_HistoryStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recordsSurviveAReopen()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("nested/folder/linkpace.sqlite");
        const QList<History> records = {record(12, "home"), record(30, ""),
                                        record(7, "x'); DROP TABLE History; --"),
                                        History {std::nullopt, 0.01, 0, std::nullopt, 0}};
        {
            HistoryStore store(path);
            for (const History &each : records)
                QVERIFY(store.save(each));
        }
        HistoryStore reopened(path);
        QCOMPARE(reopened.fetchAll(), records);
        QCOMPARE(reopened.movedAsidePath(), std::nullopt);
    }

    // A file that is no sound store is kept aside and a fresh store takes its place.
    void damagedStoresAreMovedAside_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("garbage") << QByteArray("this is not a database, just text\n").repeated(200);
        QByteArray header("SQLite format 3\0", 16);
        QTest::newRow("a database header and then junk") << header + QByteArray(8192, '\xa5');
    }

    void damagedStoresAreMovedAside()
    {
        QFETCH(QByteArray, contents);
        QTemporaryDir dir;
        const QString path = dir.filePath("linkpace.sqlite");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
        file.close();

        HistoryStore store(path);
        QVERIFY(store.save(record(20, "cafe")));
        QCOMPARE(store.fetchAll(), QList<History> {record(20, "cafe")});
        const auto aside = store.movedAsidePath();
        QVERIFY(aside);
        QFile kept(*aside);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), contents);
    }

    void aForeignTableIsNoStore()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("linkpace.sqlite");
        {
            QSqlDatabase foreign = QSqlDatabase::addDatabase("QSQLITE", "foreign");
            foreign.setDatabaseName(path);
            QVERIFY(foreign.open());
            QVERIFY(QSqlQuery(foreign).exec("CREATE TABLE History (name TEXT)"));
            foreign.close();
        }
        QSqlDatabase::removeDatabase("foreign");
        HistoryStore store(path);
        QCOMPARE(store.fetchAll(), QList<History> {});
        QVERIFY(store.movedAsidePath());
    }

    void anUnwritablePlaceFailsQuietly()
    {
        QTemporaryDir dir;
        QFile blocker(dir.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        HistoryStore store(dir.filePath("file/linkpace.sqlite"));
        QVERIFY(!store.save(record(1, "x")));
        QCOMPARE(store.fetchAll(), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(tst_HistoryStore)
#include "tst_HistoryStore.moc"
