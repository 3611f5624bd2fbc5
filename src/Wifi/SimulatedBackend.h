// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LinkWatch.h"
#include "WifiBackend.h"
#include "WifiScene.h"

#include <QElapsedTimer>
#include <QMutex>

#include <functional>
#include <memory>

namespace Linkpace {

// A radio played from a scene: its clock starts when the backend is made, and each change of the
// scene takes effect at its time. Scans take a snapshot of the networks of that moment; before
// the first scan the cached results are the scene's networks at the start (as if the system had
// scanned before the program ran).
class SimulatedBackend final : public WifiBackend
{
public:
    // Milliseconds since the scene began, read from any thread; tools step it themselves.
    using Clock = std::function<qint64()>;

    explicit SimulatedBackend(WifiScene scene, Clock elapsedMs = {});

    // Absent with the reason in `error` when the file cannot be read or is no valid scene.
    static std::unique_ptr<SimulatedBackend> fromFile(const QString &path, QString *error);

    std::optional<QString> defaultInterfaceName() override;
    std::optional<QString> hardwareAddress(const QString &interfaceName) override;
    bool powerOn(const QString &interfaceName) override;
    std::optional<WifiLink> link(const QString &interfaceName) override;
    std::optional<QList<WifiNetwork>> scan(const QString &interfaceName, QString *error) override;
    std::optional<QList<WifiNetwork>> cachedScanResults(const QString &interfaceName) override;
    bool watchLink(QThread *thread, std::function<void(const QString &)> changed,
                   QString *error) override;
    void stopWatchingLink() override;

private:
    // Applies every change that is due. m_mutex is held.
    void advance();
    bool hasInterface(const QString &name) const;
    QList<WifiNetwork> parsedNetworks() const;
    // On the watch thread: reports the link changes that are due, then waits for the next one.
    void reportLinkChanges(QObject *watcher);

    QMutex m_mutex;
    WifiScene m_scene;
    QElapsedTimer m_started;
    Clock m_elapsedMs;
    qsizetype m_applied = 0; // changes of the scene already in effect
    QList<WifiNetwork> m_cache;

    LinkWatch m_watch;
    qsizetype m_reported = 0; // changes already looked at for link events
};

} // namespace Linkpace
