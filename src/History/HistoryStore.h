#pragma once

#include "History.h"

#include <QList>
#include <QString>

#include <optional>

namespace Linkpace {

// The speed-test history: an SQLite file with the table "History", opened on first use. A file
// that is not a sound store of ours is moved aside (kept, never deleted) and a fresh store is
// started in its place, so one damaged file cannot stop every later start. Main thread only.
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

    // False when the record could not be written; the first such failure is said on the
    // console, the earlier records stay as they were.
    bool save(const History &record);
    // Every record, oldest first; absent when the store cannot be read.
    std::optional<QList<History>> fetchAll();

private:
    bool open();
    bool openFile(QString *error);
    void close();

    QString m_path;
    QString m_connection;
    bool m_tried = false;
    bool m_open = false;
    bool m_toldSaveFailed = false;
    std::optional<QString> m_movedAside;
};

} // namespace Linkpace
