#include "HistoryStore.h"

#include "Platform/AppIdentity.h"
#include "Platform/Console.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace Linkpace {

namespace {

const QStringList kColumns = {"date", "download", "ping", "ssid", "upload"};

QString lastError(const QSqlQuery &query)
{
    return query.lastError().text();
}

} // namespace

HistoryStore &HistoryStore::shared()
{
    static HistoryStore store(defaultPath());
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
    if (QSqlDatabase::contains(m_connection)) {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
    m_open = false;
}

bool HistoryStore::open()
{
    if (m_tried)
        return m_open;
    m_tried = true;
    QString error;
    if (openFile(&error))
        return m_open = true;

    close();
    Console::print(QStringLiteral("Unresolved error ") + error);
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
    if (openFile(&error))
        return m_open = true;
    close();
    Console::print(QStringLiteral("Unresolved error ") + error);
    return false;
}

bool HistoryStore::openFile(QString *error)
{
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath())) {
        *error = QStringLiteral("cannot make the folder of %1").arg(m_path);
        return false;
    }
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    database.setDatabaseName(m_path);
    if (!database.open()) {
        *error = database.lastError().text();
        return false;
    }
    QSqlQuery query(database);
    // SQLite opens any file without complaint; it is read only when asked.
    if (!query.exec(QStringLiteral("PRAGMA quick_check")) || !query.next()
        || query.value(0).toString() != u"ok") {
        *error = query.lastError().isValid() ? lastError(query)
                                             : QStringLiteral("the history store is damaged");
        return false;
    }
    if (!query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS History ("
                                   "id INTEGER PRIMARY KEY, date INTEGER, download REAL NOT NULL, "
                                   "ping INTEGER NOT NULL, ssid TEXT, upload REAL NOT NULL)"))) {
        *error = lastError(query);
        return false;
    }
    // A table of that name from something else is no store of ours.
    const QSqlRecord columns = database.record(QStringLiteral("History"));
    for (const QString &column : kColumns) {
        if (!columns.contains(column)) {
            *error = QStringLiteral("the history store has no column %1").arg(column);
            return false;
        }
    }
    return true;
}

bool HistoryStore::save(const History &record)
{
    if (!open())
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connection));
    query.prepare(QStringLiteral("INSERT INTO History (date, download, ping, ssid, upload) "
                                 "VALUES (?, ?, ?, ?, ?)"));
    query.addBindValue(record.date ? QVariant(record.date->toMSecsSinceEpoch()) : QVariant());
    query.addBindValue(record.download);
    query.addBindValue(record.ping);
    query.addBindValue(record.ssid ? QVariant(*record.ssid) : QVariant());
    query.addBindValue(record.upload);
    if (query.exec())
        return true;
    // A full disk fails every save after it: once is enough to say so.
    if (!std::exchange(m_toldSaveFailed, true))
        Console::print(QStringLiteral("Unresolved error ") + lastError(query));
    return false;
}

std::optional<QList<History>> HistoryStore::fetchAll()
{
    if (!open())
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(m_connection));
    if (!query.exec(
            QStringLiteral("SELECT date, download, ping, ssid, upload FROM History ORDER BY id")))
        return std::nullopt;
    QList<History> records;
    while (query.next()) {
        History record;
        if (!query.isNull(0))
            record.date = QDateTime::fromMSecsSinceEpoch(query.value(0).toLongLong());
        record.download = query.value(1).toDouble();
        record.ping = query.value(2).toInt();
        if (!query.isNull(3))
            record.ssid = query.value(3).toString();
        record.upload = query.value(4).toDouble();
        records.append(record);
    }
    return records;
}

} // namespace Linkpace
