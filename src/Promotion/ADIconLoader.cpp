// SPDX-License-Identifier: GPL-3.0-or-later
#include "ADIconLoader.h"

#include "Platform/Dispatch.h"

#include <QBuffer>
#include <QImageReader>

namespace Linkpace {

// The loader is created on the first call and never deleted, so its cache, its failed set and its
// session are shared by every caller.
ADIconLoader &ADIconLoader::shared()
{
    // Lives as long as the process, as the banners that use it may.
    static ADIconLoader *loader = new ADIconLoader;
    return *loader;
}

// The one deadline is passed as both timeouts of each fetch. The cache counts each icon as one, so
// it holds up to kKeptIcons icons before it drops old ones.
ADIconLoader::ADIconLoader(int deadlineMs)
    : m_deadlineMs(deadlineMs), m_session(QStringLiteral("ADIcons")), m_icons(kKeptIcons)
{
    // A header that lies about its size must not make the reader allocate much (in MiB).
    QImageReader::setAllocationLimit(16);
}

ADIconLoader::~ADIconLoader()
{
    m_session.stop();
}

std::optional<QImage> ADIconLoader::decode(const QByteArray &bytes)
{
    QByteArray format;
    // The format comes from the signature alone, and auto-detection is off, so bytes that start
    // like PNG are only ever read as PNG. Anything else is refused before a reader is made.
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        format = "png";
    else if (bytes.startsWith("\xff\xd8\xff"))
        format = "jpeg";
    else
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    // size() reads only the header. An empty, invalid or oversized declared size, such as 2000 ×
    // 10, is refused before any pixel is decoded.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || size.width() > kMaxSide || size.height() > kMaxSide)
        return std::nullopt;
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return std::nullopt;
    // A 512 × 256 icon becomes 128 × 64. One already within 128 × 128 is kept as read.
    if (image.width() > kKeptSide || image.height() > kKeptSide)
        image = image.scaled(kKeptSide, kKeptSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

void ADIconLoader::load(const QUrl &url, QObject *receiver, Completion done)
{
    const QString key = keyOf(url);
    // A cached icon is answered synchronously, inside load itself.
    if (const QImage *icon = m_icons.object(key)) {
        done(*icon);
        return;
    }
    // A failed address is never fetched again, and its caller is never called back.
    if (m_failed.contains(key))
        return;
    // Only the first caller for an address starts a fetch. Later callers join its waiter list and
    // are all answered by the same finish.
    const bool asked = m_waiting.contains(key);
    m_waiting[key].append({receiver, std::move(done)});
    if (asked)
        return;
    m_session.fetch(
        url, kMaxIconBytes,
        [this, key](const NetworkSession::Reply &reply) {
            // Decoded here, off the main thread.
            const std::optional<QImage> icon = reply.error ? std::nullopt : decode(reply.data);
            // finish runs back on the main thread, because m_waiting, m_icons and m_failed are
            // only touched there.
            Dispatch::mainAsync(this, [this, key, icon] { finish(key, icon); });
        },
        m_deadlineMs, m_deadlineMs);
}

bool ADIconLoader::hasFailed(const QUrl &url) const
{
    return m_failed.contains(keyOf(url));
}

void ADIconLoader::finish(const QString &key, const std::optional<QImage> &icon)
{
    // The waiters are taken out before any callback runs, so a callback that loads the same
    // address again finds it cached, not pending. On failure they are dropped unanswered.
    const QList<Waiter> waiters = m_waiting.take(key);
    if (!icon) {
        m_failed.insert(key);
        return;
    }
    // The cache owns this copy and may evict it later. A receiver destroyed during the fetch is
    // skipped, because its QPointer is then null.
    m_icons.insert(key, new QImage(*icon));
    for (const Waiter &waiter : waiters)
        if (waiter.receiver)
            waiter.done(*icon);
}

} // namespace Linkpace
