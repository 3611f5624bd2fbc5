// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "History.h"

#include <QList>
#include <QString>

#include <optional>

class QSqlError;

namespace Linkpace {

// The speed-test history: an SQLite file with the table "History", opened on first use. A file
// that is not a sound store of ours (SQLite finds it corrupt or no database, or its History table
// is someone else's) is moved aside (kept, never deleted) and a fresh store is started in its
// place, so one damaged file cannot stop every later start. A file that cannot be opened for any
// other reason (a full disk, no permission, an I/O error, a lock) stays where it is: the history
// is unavailable until an open succeeds, which every later use tries again. Records are inserted,
// then saved together; what could not be written stays pending. Main thread only.
class HistoryStore
{
public:
    // The application's store: linkpace.sqlite in the application's data folder.
    static HistoryStore &shared();
    static QString defaultPath();

    explicit HistoryStore(QString path);
    ~HistoryStore();

    HistoryStore(const HistoryStore &) = delete;
    HistoryStore &operator=(const HistoryStore &) = delete;

    QString path() const { return m_path; }
    // Where a damaged store was moved, when it was.
    std::optional<QString> movedAsidePath() const { return m_movedAside; }

    // Adds a record to what the next save() writes.
    void insert(const History &record);
    bool hasChanges() const { return !m_pending.isEmpty(); }
    // Writes every record inserted since the last successful save, in one transaction. On
    // failure they all stay pending for the next save, the stored ones stay as they were,
    // lastError() says why and the first such failure is said on the console.
    bool save();
    QString lastError() const { return m_lastError; }
    // Every saved record, oldest first, dates in UTC; absent when the store cannot be read.
    std::optional<QList<History>> fetchAll();

private:
    enum class Opening { Open, Damaged, Failed };

    bool open();
    Opening openFile(QString *error);
    // Moves the file aside and opens a fresh store in its place.
    bool startAfresh();
    // When the error shows the file damaged: says so and starts afresh.
    bool damaged(const QSqlError &error);
    // One attempt at writing the pending records.
    bool write(QSqlError *error);
    void close();

    QString m_path;
    QString m_connection;
    bool m_open = false;
    bool m_toldSaveFailed = false;
    bool m_connected = false; // a connection of ours is registered with Qt SQL
    std::optional<QString> m_movedAside;
    QList<History> m_pending;
    QString m_lastError;
};

} // namespace Linkpace
