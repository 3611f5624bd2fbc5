// SPDX-License-Identifier: GPL-3.0-or-later
#include "HistoryStore.h"

#include "Platform/AppIdentity.h"
#include "Platform/Console.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace Linkpace {

namespace {

const QStringList kColumns = {"date", "download", "ping", "ssid", "upload"};

QString queryError(const QSqlQuery &query)
{
    return query.lastError().text();
}

// SQLITE_CORRUPT and SQLITE_NOTADB, with or without an extended code.
bool isDamage(const QSqlError &error)
{
    const int code = error.nativeErrorCode().toInt() & 0xff;
    return code == 11 || code == 26;
}

} // namespace

HistoryStore &HistoryStore::shared()
{
    static HistoryStore store(defaultPath());
    // Closed with the application: Qt's SQL connections are gone when the statics end.
    [[maybe_unused]] static const bool closedAtQuit = [] {
        qAddPostRoutine([] { store.close(); });
        return true;
    }();
    return store;
}

QString HistoryStore::defaultPath()
{
    return applicationDataFolder() + QStringLiteral("/linkpace.sqlite");
}

HistoryStore::HistoryStore(QString path)
    : m_path(std::move(path))
    , m_connection(QStringLiteral("history-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{ }

HistoryStore::~HistoryStore()
{
    close();
}

void HistoryStore::close()
{
    // Not QSqlDatabase::contains(): at exit Qt's list of connections may be gone already.
    if (std::exchange(m_connected, false)) {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
    m_open = false;
}

bool HistoryStore::open()
{
    // A place that failed is tried again at the next use: the folder may have been made writable
    // or space freed since, and pending records wait for it.
    if (m_open)
        return true;
    QString error;
    const Opening opening = openFile(&error);
    if (opening == Opening::Open)
        return m_open = true;
    close();
    Console::print(QStringLiteral("Unresolved error ") + error);
    // Only a file that is no store is moved aside: one that a full disk, its permissions or
    // another program keep from opening now holds the history whole and opens again later.
    return opening == Opening::Damaged && startAfresh();
}

bool HistoryStore::startAfresh()
{
    close();
    // Keep the damaged file, and its journal, beside the fresh store.
    if (!QFileInfo(m_path).isFile())
        return false; // nothing there to blame: the place itself cannot hold a store
    const QString aside = m_path + QStringLiteral(".damaged-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddThhmmsszzz"));
    if (!QFile::rename(m_path, aside))
        return false;
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        QFile::rename(m_path + QLatin1String(suffix), aside + QLatin1String(suffix));
    m_movedAside = aside;
    QString error;
    if (openFile(&error) == Opening::Open)
        return m_open = true;
    close();
    Console::print(QStringLiteral("Unresolved error ") + error);
    return false;
}

bool HistoryStore::damaged(const QSqlError &error)
{
    if (!isDamage(error))
        return false;
    Console::print(QStringLiteral("Unresolved error ") + error.text());
    startAfresh();
    return true;
}

HistoryStore::Opening HistoryStore::openFile(QString *error)
{
    const auto failed = [error](const QSqlError &sqlError) {
        *error = sqlError.text();
        return isDamage(sqlError) ? Opening::Damaged : Opening::Failed;
    };
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath())) {
        *error = QStringLiteral("cannot make the folder of %1").arg(m_path);
        return Opening::Failed;
    }
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    m_connected = true;
    database.setDatabaseName(m_path);
    if (!database.open())
        return failed(database.lastError());
    QSqlQuery query(database);
    // SQLite opens any file without complaint and reads it only when asked: reading the schema
    // finds a file that is no database. Damage further in is found by the reads and writes
    // (damaged()), which cost nothing extra, unlike checking every page at each start.
    // The write-ahead log commits without waiting for the disk; a crash still leaves a sound
    // store, at worst without the last record.
    for (const char *pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL"}) {
        if (!query.exec(QLatin1String(pragma)))
            return failed(query.lastError());
    }
    if (!query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS History ("
                                   "id INTEGER PRIMARY KEY, date INTEGER, download REAL NOT NULL, "
                                   "ping INTEGER NOT NULL, ssid TEXT, upload REAL NOT NULL)")))
        return failed(query.lastError());
    // A table of that name from something else is no store of ours.
    const QSqlRecord columns = database.record(QStringLiteral("History"));
    for (const QString &column : kColumns) {
        if (!columns.contains(column)) {
            *error = QStringLiteral("the history store has no column %1").arg(column);
            return Opening::Damaged;
        }
    }
    return Opening::Open;
}

void HistoryStore::insert(const History &record)
{
    m_pending.append(record);
}

bool HistoryStore::save()
{
    if (m_pending.isEmpty())
        return true;
    QSqlError error;
    if (write(&error) || (damaged(error) && write(&error)))
        return true;
    // A full disk fails every save after it: once is enough to say so.
    if (!std::exchange(m_toldSaveFailed, true))
        Console::print(QStringLiteral("Unresolved error ") + m_lastError);
    return false;
}

bool HistoryStore::write(QSqlError *error)
{
    if (!open()) {
        m_lastError = QStringLiteral("The history store cannot be opened: ") + m_path;
        return false;
    }
    QSqlDatabase database = QSqlDatabase::database(m_connection);
    if (!database.transaction()) {
        *error = database.lastError();
        m_lastError = database.lastError().text();
        return false;
    }
    QSqlQuery query(database);
    query.prepare(QStringLiteral("INSERT INTO History (date, download, ping, ssid, upload) "
                                 "VALUES (?, ?, ?, ?, ?)"));
    for (const History &record : std::as_const(m_pending)) {
        query.addBindValue(record.date ? QVariant(record.date->toMSecsSinceEpoch()) : QVariant());
        query.addBindValue(record.download);
        query.addBindValue(record.ping);
        query.addBindValue(record.ssid ? QVariant(*record.ssid) : QVariant());
        query.addBindValue(record.upload);
        if (!query.exec()) {
            *error = query.lastError();
            m_lastError = queryError(query);
            database.rollback();
            return false;
        }
    }
    if (!database.commit()) {
        *error = database.lastError();
        m_lastError = database.lastError().text();
        database.rollback();
        return false;
    }
    m_pending.clear();
    m_lastError.clear();
    return true;
}

std::optional<QList<History>> HistoryStore::fetchAll()
{
    if (!open())
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(m_connection));
    // Read once from first to last: a forward-only cursor keeps no copy of the rows behind it.
    query.setForwardOnly(true);
    QList<History> records;
    // Most records name one of a few networks: they share its text.
    QSet<QString> names;
    if (query.exec(
            QStringLiteral("SELECT date, download, ping, ssid, upload FROM History ORDER BY id"))) {
        while (query.next()) {
            History record;
            if (!query.isNull(0))
                record.date = QDateTime::fromMSecsSinceEpoch(query.value(0).toLongLong(), Qt::UTC);
            record.download = query.value(1).toDouble();
            record.ping = query.value(2).toInt();
            if (!query.isNull(3))
                record.ssid = *names.insert(query.value(3).toString());
            record.upload = query.value(4).toDouble();
            records.append(record);
        }
    }
    // The end of the rows and a read that failed midway look alike but for the error.
    if (!query.lastError().isValid())
        return records;
    if (damaged(query.lastError()) && m_open)
        return QList<History>();
    return std::nullopt;
}

} // namespace Linkpace
