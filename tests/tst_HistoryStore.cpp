// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConsoleCapture.h"
#include "SmallDisk.h"

#include "History/HistoryStore.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace Linkpace;

namespace {

// The date is a fixed instant plus ping in milliseconds, so different pings give different,
// ordered dates; download is 8.0 and upload is 1.25, matching the row that
// aNewerSchemaKeepsItsRows writes by hand.
History record(qint32 ping, const std::optional<QString> &ssid)
{
    return History {QDateTime::fromMSecsSinceEpoch(1765700000000 + ping), 8.0, ping, ssid, 1.25};
}

// Keeps this process from opening a file for as long as it lives: the file's mode lets no one in,
// and root, who reads every file whatever its mode, acts as nobody meanwhile. Its folder lets
// anyone in, so that only the file itself is shut.
class Unreadable
{
public:
    Unreadable(const QString &folder, const QString &file) : m_file(file)
    {
        QFile::setPermissions(folder, QFile::Permissions(0x7777));
        QFile::setPermissions(file, {});
        // The effective id is recorded so that the destructor switches back only when this
        // constructor switched away.
        m_asRoot = ::geteuid() == 0;
        // seteuid changes only the effective id; root's saved id stays, and that lets the
        // destructor return to it.
        if (m_asRoot && ::seteuid(65534) != 0)
            qFatal("cannot act as nobody");
    }
    ~Unreadable()
    {
        // It switches back before touching permissions, because the file belongs to whoever
        // created it, and as the other user it could not change its mode.
        if (m_asRoot && ::seteuid(0) != 0)
            qFatal("cannot act as root again");
        // Owner read and write are restored so that the store can open the file again once this
        // object is gone.
        QFile::setPermissions(m_file, QFile::ReadOwner | QFile::WriteOwner);
    }
    // Not copyable: a copy would restore the id and the permissions a second time.
    Unreadable(const Unreadable &) = delete;
    Unreadable &operator=(const Unreadable &) = delete;

private:
    QString m_file;
    bool m_asRoot = false;
};

} // namespace

class tst_HistoryStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recordsSurviveAReopen()
    {
        QTemporaryDir dir;
        // None of these folders exist yet; the store has to create them.
        const QString path = dir.filePath("nested/folder/linkpace.sqlite");
        // The list covers an empty SSID, a value made of SQL syntax that must come back as plain
        // text, and a record with no date and no SSID.
        const QList<History> records = {record(12, "home"), record(30, ""),
                                        record(7, "x'); DROP TABLE History; --"),
                                        History {std::nullopt, 0.01, 0, std::nullopt, 0}};
        {
            // The inner scope closes the store before the same path is opened again.
            HistoryStore store(path);
            for (const History &each : records)
                store.insert(each);
            QVERIFY(store.hasChanges());
            QVERIFY(store.save());
            QVERIFY(!store.hasChanges());
        }
        HistoryStore reopened(path);
        QCOMPARE(reopened.fetchAll(), records);
        QCOMPARE(reopened.movedAsidePath(), std::nullopt);
    }

    // A file that is no sound store is kept aside and a fresh store takes its place.
    void damagedStoresAreMovedAside_data()
    {
        QTest::addColumn<QByteArray>("contents");
        // Text repeated 200 times makes a file that has no database header at all.
        QTest::newRow("garbage") << QByteArray("this is not a database, just text\n").repeated(200);
        QByteArray header("SQLite format 3\0", 16);
        // A proper 16-byte header followed by filler, so the damage can be found only past the
        // header.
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
        store.insert(record(20, "cafe"));
        QVERIFY(store.save());
        // After the move aside the store holds only the record inserted since.
        QCOMPARE(store.fetchAll(), QList<History> {record(20, "cafe")});
        const auto aside = store.movedAsidePath();
        QVERIFY(aside);
        QFile kept(*aside);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The copy kept aside matches the original byte for byte.
        QCOMPARE(kept.readAll(), contents);
    }

    // Pages damaged past the schema open fine; the first read finds them and starts afresh.
    void damageFoundByReadingIsMovedAside()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("linkpace.sqlite");
        {
            HistoryStore store(path);
            // 2000 records make the file larger than eight 4096-byte pages, which the check below
            // confirms.
            for (int i = 0; i < 2000; ++i)
                store.insert(record(i, "home"));
            QVERIFY(store.save());
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.size() > 8 * 4096);
        // It overwrites from page 3 to two pages before the end, since the length is size − 5
        // pages, leaving the first three pages and the last two intact.
        QVERIFY(file.seek(3 * 4096));
        file.write(QByteArray(int(file.size()) - 5 * 4096, '\xa5'));
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray damaged = file.readAll();
        file.close();

        HistoryStore store(path);
        // An empty list, not nullopt: once the damaged file is moved aside, the store is usable.
        QCOMPARE(store.fetchAll(), QList<History> {});
        const auto aside = store.movedAsidePath();
        QVERIFY(aside);
        QFile kept(*aside);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), damaged);
        store.insert(record(20, "cafe"));
        QVERIFY(store.save());
        QCOMPARE(store.fetchAll(), QList<History> {record(20, "cafe")});
    }

    void aForeignTableIsNoStore()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("linkpace.sqlite");
        {
            // A named connection keeps clear of any default one; removeDatabase is called only
            // after the handle has gone out of scope.
            QSqlDatabase foreign = QSqlDatabase::addDatabase("QSQLITE", "foreign");
            foreign.setDatabaseName(path);
            QVERIFY(foreign.open());
            // A table called History but without the store's columns, so the file must not be
            // taken as a store.
            QVERIFY(QSqlQuery(foreign).exec("CREATE TABLE History (name TEXT)"));
            foreign.close();
        }
        QSqlDatabase::removeDatabase("foreign");
        HistoryStore store(path);
        QCOMPARE(store.fetchAll(), QList<History> {});
        QVERIFY(store.movedAsidePath());
    }

    // A full disk: the records saved before survive whole, and the failure is said once.
    void aFullDiskKeepsTheStoreWhole()
    {
        // A small mounted disk of 256 KiB; the test is skipped where it cannot be mounted.
        SmallDisk disk(256 * 1024);
        if (!disk.isMounted())
            QSKIP(qPrintable(disk.error()));
        const QString path = disk.filePath("linkpace.sqlite");
        const QList<History> before = {record(12, "home"), record(30, "office")};
        ConsoleCapture console;
        {
            HistoryStore store(path);
            for (const History &each : before)
                store.insert(each);
            QVERIFY(store.save());
            // Filled after the first save, so later pages find no space.
            QVERIFY(disk.fill());
            for (qint32 ping = 1; ping <= 50; ++ping) { // pages of their own: the disk is needed
                store.insert(record(ping, QString(2000, 'x')));
                // These results are not checked, since some saves may still fit; what matters is
                // that the failures keep coming.
                store.save();
            }
            store.insert(record(99, QString(2000, 'y')));
            QVERIFY(!store.save());
            // ConsoleCapture covers the whole block, including the 50 saves above, so a single
            // line shows that repeated failures are not logged again.
            QCOMPARE(console.linesStartingWith("Unresolved error").size(), 1);
        }
        // Space is freed before reopening, so the check reads what is on disk.
        disk.unfill();
        HistoryStore reopened(path);
        const auto records = reopened.fetchAll();
        QVERIFY(records);
        // Only the first two records are required; the later ones may or may not have been saved.
        QCOMPARE(records->mid(0, 2), before);
        QCOMPARE(reopened.movedAsidePath(), std::nullopt);
    }

    // A sound store that cannot be opened for now (no space for its log, no permission) stays
    // where it is, untouched: unavailable meanwhile, whole again once it opens.
    void aStoreThatCannotOpenIsLeftAlone_data()
    {
        QTest::addColumn<bool>("fullDisk");
        QTest::newRow("full disk") << true;
        QTest::newRow("no permission") << false;
    }

    void aStoreThatCannotOpenIsLeftAlone()
    {
        QFETCH(bool, fullDisk);
        SmallDisk disk(512 * 1024);
        if (!disk.isMounted())
            QSKIP(qPrintable(disk.error()));
        const QString folder = disk.filePath("data");
        const QString path = folder + "/linkpace.sqlite";
        QList<History> records;
        for (qint32 ping = 1; ping <= 504; ++ping)
            records.append(record(ping, "home"));
        {
            HistoryStore store(path);
            for (const History &each : records)
                store.insert(each);
            QVERIFY(store.save());
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray stored = file.readAll();
        file.close();

        // Either fills the disk, which disk.unfill() later undoes, or returns an Unreadable whose
        // lifetime is the block below.
        const auto shut = [&]() -> std::unique_ptr<Unreadable> {
            if (fullDisk) {
                if (!disk.fill())
                    qFatal("the disk never became full");
                return nullptr;
            }
            return std::make_unique<Unreadable>(folder, path);
        };
        // The store is built before the file is shut, then used while it is.
        HistoryStore store(path);
        {
            const auto unreadable = shut();
            // nullopt means the store is unavailable, which is distinct from an empty history.
            QCOMPARE(store.fetchAll(), std::nullopt);
            store.insert(record(999, "cafe"));
            // The failed save keeps record 999 pending in the store.
            QVERIFY(!store.save());
            QCOMPARE(store.fetchAll(), std::nullopt);
            QCOMPARE(store.movedAsidePath(), std::nullopt);
        }
        disk.unfill();
        // No file named like a moved-aside copy appears in the folder.
        QCOMPARE(QDir(folder).entryList({"*.damaged-*"}, QDir::Files), QStringList());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The failed attempts left the file's bytes as they were.
        QCOMPARE(file.readAll(), stored);
        file.close();

        // Open again: every record back, and the one kept pending meanwhile after them.
        QVERIFY(store.save());
        // The pending record follows all 504 that were stored before.
        QCOMPARE(store.fetchAll(), records + QList<History> {record(999, "cafe")});
        QCOMPARE(store.movedAsidePath(), std::nullopt);
    }

    // A store of a later version, with columns and tables of its own, is read and written.
    void aNewerSchemaKeepsItsRows()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("linkpace.sqlite");
        {
            QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", "newer");
            database.setDatabaseName(path);
            QVERIFY(database.open());
            QSqlQuery query(database);
            // Extra columns that are nullable or have a default, another table and an index.
            QVERIFY(query.exec("CREATE TABLE History (id INTEGER PRIMARY KEY, date INTEGER, "
                               "download REAL NOT NULL, ping INTEGER NOT NULL, ssid TEXT, "
                               "upload REAL NOT NULL, server TEXT, jitter REAL DEFAULT 0)"));
            QVERIFY(query.exec("CREATE TABLE Servers (id INTEGER PRIMARY KEY, name TEXT)"));
            QVERIFY(query.exec("CREATE INDEX HistoryByDate ON History (date)"));
            QVERIFY(query.exec("INSERT INTO History (date, download, ping, ssid, upload, server, "
                               "jitter) VALUES (1765700000012, 8.0, 12, 'home', 1.25, 'Berlin', "
                               "2.5)"));
            QVERIFY(query.exec("INSERT INTO Servers (name) VALUES ('Berlin')"));
        }
        QSqlDatabase::removeDatabase("newer");

        {
            HistoryStore store(path);
            // The extra columns are ignored on reading, and the row maps to record(12, "home").
            QCOMPARE(store.fetchAll(), QList<History> {record(12, "home")});
            store.insert(record(30, "office"));
            // The insert succeeds because every extra column allows NULL or has a default.
            QVERIFY(store.save());
            QCOMPARE(store.movedAsidePath(), std::nullopt);
        }
        HistoryStore reopened(path);
        QCOMPARE(reopened.fetchAll(), (QList<History> {record(12, "home"), record(30, "office")}));
        {
            QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", "check");
            database.setDatabaseName(path);
            QVERIFY(database.open());
            // The other table and the extra column's value survive the store's save untouched.
            QSqlQuery servers("SELECT name FROM Servers", database);
            QVERIFY(servers.next());
            QCOMPARE(servers.value(0).toString(), QStringLiteral("Berlin"));
            QSqlQuery server("SELECT server FROM History WHERE ping = 12", database);
            QVERIFY(server.next());
            QCOMPARE(server.value(0).toString(), QStringLiteral("Berlin"));
        }
        QSqlDatabase::removeDatabase("check");
    }

    void anUnwritablePlaceKeepsRecordsPending()
    {
        QTemporaryDir dir;
        // A plain file called "file" stops the store from creating the folder "file/".
        QFile blocker(dir.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        HistoryStore store(dir.filePath("file/linkpace.sqlite"));
        store.insert(record(1, "x"));
        QVERIFY(!store.save());
        QVERIFY(!store.lastError().isEmpty());
        // nullopt rather than an empty list, because no store could be opened.
        QCOMPARE(store.fetchAll(), std::nullopt);

        // Once the place can hold a store, what was pending is written.
        QVERIFY(blocker.remove());
        store.insert(record(2, "y"));
        QVERIFY(store.save());
        // Record 1, pending since the failed save, is written ahead of record 2.
        QCOMPARE(store.fetchAll(), (QList<History> {record(1, "x"), record(2, "y")}));
    }
};

QTEST_GUILESS_MAIN(tst_HistoryStore)
#include "tst_HistoryStore.moc"
