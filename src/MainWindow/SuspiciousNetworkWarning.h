// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "KnownBSSIDs.h"

#include "Platform/DesktopNotifications.h"

#include <QObject>
#include <QTimer>

#include <optional>

namespace Linkpace {

struct LinkSample;

// The suspicious-network warning: a known network name joined through an access point it was
// never seen with is told in a desktop notification, a short while after the check, whose
// "TRUST_ACTION" records that access point under the name. One warning at a time: the one shown
// last is taken back by the next. Main thread only.
class SuspiciousNetworkWarning final : public QObject
{
    Q_OBJECT

public:
    // `notifications` may be absent: then no warning is ever shown.
    SuspiciousNetworkWarning(UserDefaults &defaults, DesktopNotifications *notifications,
                             QObject *parent = nullptr);

    // Answers to the warnings come back from here on.
    void registerNotificationCategories();
    // The joined access point against the name's known ones: a name seen for the first time, or
    // with a known access point, is recorded silently; another access point is warned about.
    void checkKnownAccessPoint(const LinkSample &sample);
    void postSuspiciousNetworkWarning(const QByteArray &ssidData, const QString &ssid,
                                      const QString &knownList, const QString &bssid);

private:
    struct Warning
    {
        QString identifier;
        QByteArray ssidData;
        QString bssid;
        DesktopNotifications::Notification notification;
    };

    void deliverWarning();
    void onNotificationAnswer(const QString &identifier, const QString &action);

    KnownBSSIDs m_knownBSSIDs;
    DesktopNotifications *m_notifications;
    // The warning waits for its trigger; the one shown last is taken back by the next.
    std::optional<Warning> m_pendingWarning;
    std::optional<Warning> m_shownWarning;
    QTimer m_warningTrigger;
};

} // namespace Linkpace
