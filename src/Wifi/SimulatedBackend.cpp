// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimulatedBackend.h"

#include "BssParser.h"

#include <QFile>
#include <QThread>
#include <QTimer>

#include <cmath>

namespace Linkpace {

// When no clock is given, elapsed time is read from m_started through this object, so m_started is
// started first and the default clock stays tied to this instance. Tools that pass their own clock
// step time themselves and m_started goes unused.
SimulatedBackend::SimulatedBackend(WifiScene scene, Clock elapsedMs)
    : m_scene(std::move(scene)), m_elapsedMs(std::move(elapsedMs))
{
    m_started.start();
    if (!m_elapsedMs)
        m_elapsedMs = [this] { return m_started.elapsed(); };
    QMutexLocker lock(&m_mutex);
    // The cache is filled from the scene's networks before advance has applied any change, so
    // cachedScanResults answers with the time-zero networks until the first scan. parsedNetworks
    // reads m_scene, which every other reader touches only under m_mutex.
    m_cache = parsedNetworks();
}

std::unique_ptr<SimulatedBackend> SimulatedBackend::fromFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return nullptr;
    }
    // The size is checked before readAll, so an oversized file is refused without loading it into
    // memory. When WifiScene::fromJson rejects the text, it is left to that call to fill in error.
    constexpr qint64 kMaxSceneSize = 16 * 1024 * 1024;
    if (file.size() > kMaxSceneSize) {
        if (error)
            *error = QStringLiteral("the scene file is larger than 16 MiB");
        return nullptr;
    }
    auto scene = WifiScene::fromJson(file.readAll(), error);
    if (!scene)
        return nullptr;
    return std::make_unique<SimulatedBackend>(std::move(*scene));
}

void SimulatedBackend::advance()
{
    const qint64 now = m_elapsedMs();
    // Changes are applied in list order from m_applied on, and the loop stops at the first change
    // that is not yet due. A change listed after a later one therefore waits for it: with times
    // 100, 700, 300 and the clock at 500, only the first applies, and the one at 300 waits until
    // 700.
    while (m_applied < m_scene.changes.size() && m_scene.changes[m_applied].atMs <= now) {
        const WifiScene::Change &change = m_scene.changes[m_applied++];
        const auto sameBssid = [&change](const RawBss &bss) {
            return bss.bssid == change.network.bssid;
        };
        switch (change.kind) {
        case WifiScene::Change::Kind::Join:
        case WifiScene::Change::Kind::Roam:
            m_scene.link = change.link;
            break;
        case WifiScene::Change::Kind::Leave:
            m_scene.link.reset();
            break;
        case WifiScene::Change::Kind::Appear:
            // Any entry with the same BSSID is removed first, so the list keeps one entry per
            // BSSID and the appearing BSS replaces it at the end.
            m_scene.networks.removeIf(sameBssid);
            m_scene.networks.append(change.network);
            break;
        case WifiScene::Change::Kind::Disappear:
            m_scene.networks.removeIf(sameBssid);
            break;
        // Only the signal of a BSS already in the scene changes; a BSSID that is not present is
        // ignored.
        case WifiScene::Change::Kind::Signal:
            for (RawBss &bss : m_scene.networks)
                if (sameBssid(bss))
                    bss.signalMbm = change.network.signalMbm;
            break;
        }
    }
}

bool SimulatedBackend::hasInterface(const QString &name) const
{
    return m_scene.interface && m_scene.interface->name == name;
}

QList<WifiNetwork> SimulatedBackend::parsedNetworks() const
{
    QList<WifiNetwork> networks;
    for (const RawBss &bss : m_scene.networks)
        networks.append(BssParser::parse(bss, m_scene.survey));
    return networks;
}

std::optional<QString> SimulatedBackend::defaultInterfaceName()
{
    QMutexLocker lock(&m_mutex);
    if (!m_scene.interface)
        return std::nullopt;
    return m_scene.interface->name;
}

std::optional<QString> SimulatedBackend::hardwareAddress(const QString &interfaceName)
{
    QMutexLocker lock(&m_mutex);
    if (!hasInterface(interfaceName))
        return std::nullopt;
    return BssParser::macText(m_scene.interface->hardwareAddress);
}

bool SimulatedBackend::powerOn(const QString &interfaceName)
{
    QMutexLocker lock(&m_mutex);
    return hasInterface(interfaceName) && m_scene.interface->powerOn;
}

std::optional<WifiLink> SimulatedBackend::link(const QString &interfaceName)
{
    QMutexLocker lock(&m_mutex);
    advance();
    // A scene link is reported only while the interface exists and is powered, so turning the
    // radio off hides the link without clearing it.
    if (!hasInterface(interfaceName) || !m_scene.interface->powerOn || !m_scene.link)
        return std::nullopt;
    RawLink raw = *m_scene.link;
    raw.regulatoryCountry = m_scene.interface->regulatoryCountry;
    std::optional<RawBss> joined;
    for (const RawBss &bss : m_scene.networks)
        if (bss.bssid == raw.bssid)
            joined = bss;
    // The joined BSS always supplies the frequency, but it supplies the signal only when the link
    // record has none. For example, signalMbm -6550 becomes -65.5, and lround gives -66.
    if (joined) {
        raw.frequency = joined->frequency;
        if (!raw.signalDbm && joined->signalMbm)
            raw.signalDbm = int(std::lround(*joined->signalMbm / 100.0));
    }
    return BssParser::parseLink(raw, joined, m_scene.survey);
}

std::optional<QList<WifiNetwork>> SimulatedBackend::scan(const QString &interfaceName,
                                                         QString *error)
{
    QMutexLocker lock(&m_mutex);
    advance();
    if (!hasInterface(interfaceName)) {
        if (error)
            *error = QStringLiteral("The Wi-Fi interface %1 is gone.").arg(interfaceName);
        return std::nullopt;
    }
    if (!m_scene.interface->powerOn) {
        if (error)
            *error = QStringLiteral("Wi-Fi is turned off.");
        return std::nullopt;
    }
    // A successful scan replaces the cache, so cachedScanResults afterwards returns this same
    // snapshot. A failed scan leaves the old cache in place.
    m_cache = parsedNetworks();
    return m_cache;
}

// No advance and no power check here: the last snapshot is returned even while Wi-Fi is off.
std::optional<QList<WifiNetwork>> SimulatedBackend::cachedScanResults(const QString &interfaceName)
{
    QMutexLocker lock(&m_mutex);
    if (!hasInterface(interfaceName))
        return std::nullopt;
    return m_cache;
}

bool SimulatedBackend::watchLink(QThread *thread, std::function<void(const QString &)> changed,
                                 QString *error)
{
    QMutexLocker lock(&m_mutex);
    if (!m_scene.interface) {
        if (error)
            *error = QStringLiteral("There is no Wi-Fi interface to watch.");
        return false;
    }
    // Changes before the watch began are not reported.
    advance();
    // Marking every change that is already applied as reported means the first pass counts only
    // changes that come due after the watch began.
    m_reported = m_applied;
    QObject *context = m_watch.start(thread, std::move(changed));
    // The first pass is queued on the watch's context, so it and every later pass run on the watch
    // thread.
    QMetaObject::invokeMethod(
        context, [this, context] { reportLinkChanges(context); }, Qt::QueuedConnection);
    return true;
}

void SimulatedBackend::stopWatchingLink()
{
    m_watch.stop();
}

void SimulatedBackend::reportLinkChanges(QObject *context)
{
    QString name;
    int linkChanges = 0;
    std::optional<qint64> nextIn;
    {
        QMutexLocker lock(&m_mutex);
        advance();
        // Only Join, Roam and Leave count. Appear, Disappear and Signal changes are stepped past
        // without a notification.
        for (; m_reported < m_applied; ++m_reported) {
            const auto kind = m_scene.changes[m_reported].kind;
            if (kind == WifiScene::Change::Kind::Join || kind == WifiScene::Change::Kind::Roam
                || kind == WifiScene::Change::Kind::Leave)
                ++linkChanges;
        }
        // The delay is the gap to the next due change; it can be negative when the clock has
        // already passed it, and then it is clamped to 0 below. For example, a change at 5000 with
        // the clock at 3200 gives a timer of 1800 ms.
        if (m_applied < m_scene.changes.size())
            nextIn = m_scene.changes[m_applied].atMs - m_elapsedMs();
        // The interface is dereferenced without a check: watchLink refused to start without one,
        // and no scene change touches it.
        name = m_scene.interface->name;
    }
    // Notifications are sent after m_mutex is released, so a callback that reads this backend does
    // not block on a lock its own thread holds. Two link changes in one pass give two calls.
    for (int i = 0; i < linkChanges; ++i)
        m_watch.notify(context, name);
    // The timer goes with its context when the watch stops.
    if (nextIn)
        QTimer::singleShot(std::max<qint64>(*nextIn, 0), context,
                           [this, context] { reportLinkChanges(context); });
}

} // namespace Linkpace
