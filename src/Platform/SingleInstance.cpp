// SPDX-License-Identifier: GPL-3.0-or-later
#include "SingleInstance.h"

#include "AppIdentity.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace Linkpace {

namespace {
const QString kObjectPath = QStringLiteral("/org/linkpace/Linkpace");
}

SingleInstance::SingleInstance(QDBusConnection bus, QObject *parent)
    : QObject(parent), m_bus(std::move(bus))
{ }

bool SingleInstance::claim()
{
    if (!m_bus.isConnected() || !m_bus.interface())
        return true;
    const auto reply = m_bus.interface()->registerService(
        kApplicationId, QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        m_bus.registerObject(kObjectPath, this, QDBusConnection::ExportScriptableSlots);
        return true;
    }
    if (!reply.isValid())
        return true; // the bus would not say: run rather than refuse to start
    const QDBusMessage reopen = QDBusMessage::createMethodCall(
        kApplicationId, kObjectPath, kApplicationId, QStringLiteral("Reopen"));
    m_bus.call(reopen, QDBus::Block, 5000);
    return false;
}

void SingleInstance::Reopen()
{
    Q_EMIT reopenRequested();
}

} // namespace Linkpace
