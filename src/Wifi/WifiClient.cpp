// SPDX-License-Identifier: GPL-3.0-or-later
#include "WifiClient.h"

#include "Nl80211Backend.h"
#include "SimulatedBackend.h"
#include "WifiBackend.h"

namespace Linkpace {

WifiClient::WifiClient(std::shared_ptr<WifiBackend> backend) : m_backend(std::move(backend))
{
    m_eventThread.setObjectName(QStringLiteral("Wi-Fi events"));
}

// The watch is stopped before the event thread ends, because callbacks run on that thread and
// capture this client. Once stopWatchingLink returns, no callback runs, so the signal cannot be
// emitted from a destroyed client.
WifiClient::~WifiClient()
{
    {
        QMutexLocker lock(&m_monitorMutex);
        if (m_monitoring)
            m_backend->stopWatchingLink();
    }
    m_eventThread.quit();
    m_eventThread.wait();
}

namespace {

// The one place where the backend is chosen. A scene that cannot be read leaves the program
// without Wi-Fi rather than silently on the real radio.
std::shared_ptr<WifiBackend> startupBackend()
{
    const QString scene = qEnvironmentVariable("LINKPACE_WIFI_SCENE");
    if (scene.isEmpty())
        return std::make_shared<Nl80211Backend>();
    QString error;
    std::shared_ptr<WifiBackend> backend = SimulatedBackend::fromFile(scene, &error);
    if (backend)
        return backend;
    qWarning("Wi-Fi scene %s: %s", qPrintable(scene), qPrintable(error));
    // A scene with nothing in it has no interface, so interface() returns null and watching fails,
    // rather than falling back to the real radio.
    return std::make_shared<SimulatedBackend>(WifiScene());
}

} // namespace

WifiClient &WifiClient::shared()
{
    // A function-local static is built once, on the first call, even when several threads call at
    // the same time. It lives until the program exits.
    static WifiClient client(startupBackend());
    return client;
}

std::shared_ptr<WifiInterface> WifiClient::interface() const
{
    const auto name = m_backend->defaultInterfaceName();
    if (!name)
        return nullptr;
    return std::make_shared<WifiInterface>(m_backend, *name);
}

std::shared_ptr<WifiInterface> WifiClient::interfaceNamed(const QString &name) const
{
    return std::make_shared<WifiInterface>(m_backend, name);
}

bool WifiClient::startMonitoringEventWithType(CWEventType type, QString *error)
{
    if (type != CWEventType::SSIDDidChange) {
        if (error)
            *error = QStringLiteral("Watching this kind of Wi-Fi event is not supported.");
        return false;
    }
    QMutexLocker lock(&m_monitorMutex);
    // A second start while watching succeeds without opening a second watch.
    if (m_monitoring)
        return true;
    // The event thread is started only on the first start. Stopping does not end it, so a later
    // start reuses the same thread.
    if (!m_eventThread.isRunning())
        m_eventThread.start();
    QString reason;
    m_monitoring = m_backend->watchLink(
        &m_eventThread,
        [this](const QString &name) { Q_EMIT ssidDidChangeForWiFiInterfaceWithName(name); },
        &reason);
    if (!m_monitoring && error)
        *error = reason;
    return m_monitoring;
}

// Kinds other than SSIDDidChange were never started, so stopping them reports success without
// doing anything; error is never written.
bool WifiClient::stopMonitoringEventWithType(CWEventType type, QString *)
{
    if (type != CWEventType::SSIDDidChange)
        return true;
    QMutexLocker lock(&m_monitorMutex);
    if (m_monitoring)
        m_backend->stopWatchingLink();
    m_monitoring = false;
    return true;
}

} // namespace Linkpace
