// SPDX-License-Identifier: GPL-3.0-or-later
#include "SuspiciousNetworkWarning.h"

#include "Basics/LocalizedText.h"
#include "Basics/OutsideText.h"
#include "Link/LinkSample.h"
#include "Platform/Console.h"

#include <QUuid>

namespace Linkpace {

namespace {

// Action identifiers carried by each warning's buttons. onNotificationAnswer compares the answer
// with kTrustAction, so only that action records the access point.
const QString kTrustAction = QStringLiteral("TRUST_ACTION");
const QString kSuspiciousAction = QStringLiteral("SUSPICIOUS_ACTION");
// Delay between a post and its delivery. A later post within these 2000 ms replaces the waiting
// warning, so only the last warning of a burst is sent.
constexpr int kWarningDelayMs = 2000;

QString text(const char *key)
{
    return Localizable::text(QString::fromLatin1(key));
}

} // namespace

SuspiciousNetworkWarning::SuspiciousNetworkWarning(UserDefaults &defaults,
                                                   DesktopNotifications *notifications,
                                                   QObject *parent)
    : QObject(parent), m_knownBSSIDs(defaults), m_notifications(notifications)
{
    // Single shot: each start delivers at most once. Starting it again from a later post pushes
    // delivery back by the full interval.
    m_warningTrigger.setSingleShot(true);
    m_warningTrigger.setInterval(kWarningDelayMs);
    connect(&m_warningTrigger, &QTimer::timeout, this, &SuspiciousNetworkWarning::deliverWarning);
}

void SuspiciousNetworkWarning::registerNotificationCategories()
{
    Console::debugPrint(QStringLiteral("notification permission requested"));
    // Qt::UniqueConnection lets this be called more than once without any answer being handled
    // twice.
    if (m_notifications)
        connect(m_notifications, &DesktopNotifications::actionInvoked, this,
                &SuspiciousNetworkWarning::onNotificationAnswer, Qt::UniqueConnection);
}

void SuspiciousNetworkWarning::checkKnownAccessPoint(const LinkSample &sample)
{
    if (!sample.link || sample.link->ssidData.isEmpty())
        return; // a hidden or empty name is nobody's list
    const QByteArray &ssidData = sample.link->ssidData;
    // An absent BSSID becomes an empty string and is checked and recorded like any other.
    const QString bssid = sample.link->bssid.value_or(QString());
    // Only NewAccessPoint leads to a warning. Every other result of the check records the pair, so
    // the next check finds it known.
    if (m_knownBSSIDs.checkKnownBSSID(ssidData, bssid) == KnownBSSIDs::NewAccessPoint)
        postSuspiciousNetworkWarning(ssidData, sample.link->ssid.value_or(QString()),
                                     m_knownBSSIDs.list(ssidData).value_or(QString()), bssid);
    else
        m_knownBSSIDs.trustBSSID(ssidData, bssid);
}

void SuspiciousNetworkWarning::postSuspiciousNetworkWarning(const QByteArray &ssidData,
                                                            const QString &ssid,
                                                            const QString &knownList,
                                                            const QString &bssid)
{
    if (!m_notifications) {
        Console::debugPrint(QStringLiteral("No permissioin for notification"));
        return;
    }
    Warning warning;
    // A fresh UUID for each warning lets later answers and send results be matched to this warning
    // rather than to a newer one.
    warning.identifier = QUuid::createUuid().toString(QUuid::WithoutBraces);
    warning.ssidData = ssidData;
    warning.bssid = bssid;
    // The body gives the name's known access points, then the new BSSID on a line of its own.
    warning.notification = {
        warning.identifier,
        text("PhishingWifiTitle") + displayText(ssid),
        text("PhishingWifiMsg1") + knownList + u'\n' + text("PhishingWifiMsg2") + bssid,
        {{kTrustAction, text("TrustAction")}, {kSuspiciousAction, text("SuspiciousAction")}},
    };
    // The warning is captured by value, so the panel's state changes only once authorization is
    // granted. A refusal leaves any earlier warning as it was.
    m_notifications->checkAuthorization(this, [this, warning](bool authorized) {
        if (!authorized) {
            Console::debugPrint(QStringLiteral("No permissioin for notification"));
            return;
        }
        // One warning at a time: the earlier one, shown or still waiting, gives way.
        m_warningTrigger.stop();
        // std::exchange empties m_shownWarning as the earlier notification is closed, so a late
        // answer to it matches nothing.
        if (const auto shown = std::exchange(m_shownWarning, std::nullopt))
            m_notifications->close(shown->identifier);
        m_pendingWarning = warning;
        m_warningTrigger.start();
    });
}

void SuspiciousNetworkWarning::deliverWarning()
{
    // Taking the pending warning out means each warning is sent at most once. A timeout with
    // nothing pending does nothing.
    auto warning = std::exchange(m_pendingWarning, std::nullopt);
    if (!warning || !m_notifications)
        return;
    // The warning is recorded as shown before it is sent, so an answer that comes back at once can
    // already be matched.
    m_shownWarning = warning;
    m_notifications->send(warning->notification, this,
                          [this, identifier = warning->identifier](bool taken) {
                              if (taken)
                                  return;
                              Console::print(QStringLiteral(
                                  "The warning could not be shown: the notification service "
                                  "did not take it."));
                              // The shown warning is cleared only if it is still this one. A newer
                              // warning posted in the meantime keeps its place.
                              if (m_shownWarning && m_shownWarning->identifier == identifier)
                                  m_shownWarning.reset();
                          });
}

void SuspiciousNetworkWarning::onNotificationAnswer(const QString &identifier,
                                                    const QString &action)
{
    // Trust goes to the access point the warning named, whatever is joined by now.
    if (!m_shownWarning || m_shownWarning->identifier != identifier || action != kTrustAction)
        return;
    // Trust is stored under the warning's own name bytes and BSSID.
    m_knownBSSIDs.trustBSSID(m_shownWarning->ssidData, m_shownWarning->bssid);
}

} // namespace Linkpace
