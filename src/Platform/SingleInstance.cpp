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

SingleInstance::Claim SingleInstance::claim()
{
    // Without a session bus there is no one to ask, so this instance runs.
    if (!m_bus.isConnected() || !m_bus.interface())
        return Claim::Holds;
    // DontQueueService and DontAllowReplacement make the request fail at once when another client
    // holds the name, instead of waiting in line for it or taking it over.
    const auto reply = m_bus.interface()->registerService(
        kApplicationId, QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        // The slot is exported only once the name is held, so a later start's Reopen call reaches
        // this object.
        m_bus.registerObject(kObjectPath, this, QDBusConnection::ExportScriptableSlots);
        return Claim::Holds;
    }
    if (!reply.isValid())
        return Claim::Holds; // the bus would not say: run rather than refuse to start
    const QDBusMessage reopen = QDBusMessage::createMethodCall(
        kApplicationId, kObjectPath, kApplicationId, QStringLiteral("Reopen"));
    // Blocks up to kAnswerMs; an error reply or a timeout counts as NotAnswered.
    const QDBusMessage answer = m_bus.call(reopen, QDBus::Block, kAnswerMs);
    return answer.type() == QDBusMessage::ReplyMessage ? Claim::Reopened : Claim::NotAnswered;
}

void SingleInstance::Reopen()
{
    Q_EMIT reopenRequested();
}

} // namespace Linkpace
