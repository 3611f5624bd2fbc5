// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Http/NetworkSession.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>

#include <functional>
#include <optional>

namespace Linkpace {

// The ads' icons from the network: at most 512 KiB within 5 s, PNG or JPEG only (told by their
// first bytes and read as that format alone), at most 1024 × 1024 pixels by their header, read
// before any pixel is decoded. Kept in memory only, the last 64 by address; an address that
// failed is not asked for again this run. Main thread only.
class ADIconLoader final : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kMaxIconBytes = 512 * 1024;
    static constexpr int kMaxSide = 1024;
    static constexpr int kKeptIcons = 64;
    // Icons are kept at most this wide and high: a banner shows them far smaller.
    static constexpr int kKeptSide = 128;

    static ADIconLoader &shared();
    explicit ADIconLoader(int deadlineMs = 5000);
    ~ADIconLoader() override;

    using Completion = std::function<void(const QImage &icon)>;
    // `done` gets the icon at `url` (http or https), at once when kept, else once it has come;
    // nothing on failure, nor once `receiver` is gone.
    void load(const QUrl &url, QObject *receiver, Completion done);

    // Whether the address failed this run (it is not asked for again).
    bool hasFailed(const QUrl &url) const;

    // An icon from its bytes; absent when they are no PNG or JPEG within the limits.
    static std::optional<QImage> decode(const QByteArray &bytes);

private:
    struct Waiter
    {
        QPointer<QObject> receiver;
        Completion done;
    };
    static QString keyOf(const QUrl &url) { return url.toString(QUrl::FullyEncoded); }
    void finish(const QString &key, const std::optional<QImage> &icon);

    const int m_deadlineMs;
    NetworkSession m_session;
    QCache<QString, QImage> m_icons;
    QSet<QString> m_failed;
    QHash<QString, QList<Waiter>> m_waiting; // by address, while it is fetched
};

} // namespace Linkpace
