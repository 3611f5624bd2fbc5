// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/DesktopNotifications.h"
#include "PrivateBus.h"
#include "TestNotificationService.h"

#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace Linkpace;

namespace {

const DesktopNotifications::Notification kOffer {"AddAutoLogin",
                                                 "Launch at login?",
                                                 "Start <b>Linkpace</b> & keep rates in view",
                                                 {{"default", "Yes"}}};

const DesktopNotifications::Notification kWarning {"PHISHING_WIFI",
                                                   "Suspicious network",
                                                   "Seen before at 3c:37:86:10:20:31",
                                                   {{"TRUST_ACTION", "Trust"}}};

// In no particular order: several are taken back at once.
QList<uint> sorted(QList<uint> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

class tst_DesktopNotifications : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void withoutAServiceNothingIsShown()
    {
        PrivateBus bus;
        QVERIFY(bus.isRunning());
        DesktopNotifications notifications(bus.connect("app"));
        QVERIFY(!notifications.isAuthorized());
        QVERIFY(!notifications.send(kOffer));
    }

    void bodiesAreEscapedOnlyForMarkup_data()
    {
        QTest::addColumn<QStringList>("capabilities");
        QTest::addColumn<QString>("body");
        QTest::newRow("markup") << QStringList {"actions", "body", "body-markup"}
                                << "Start &lt;b&gt;Linkpace&lt;/b&gt; &amp; keep rates in view";
        QTest::newRow("plain") << QStringList {"actions", "body"} << kOffer.body;
    }

    void bodiesAreEscapedOnlyForMarkup()
    {
        QFETCH(QStringList, capabilities);
        QFETCH(QString, body);
        PrivateBus bus;
        TestNotificationService service(bus.connect("service"), capabilities);
        QVERIFY(service.isRegistered());
        DesktopNotifications notifications(bus.connect("app"));
        QVERIFY(notifications.isAuthorized());
        QVERIFY(notifications.send(kOffer));
        QCOMPARE(service.shown().size(), 1);
        QCOMPARE(service.shown().first().summary, "Launch at login?");
        QCOMPARE(service.shown().first().body, body);
        QCOMPARE(service.shown().first().actions, (QStringList {"default", "Yes"}));
    }

    void answersReachTheirNotification()
    {
        PrivateBus bus;
        TestNotificationService service(bus.connect("service"), {"actions"});
        DesktopNotifications notifications(bus.connect("app"));
        QSignalSpy answers(&notifications, &DesktopNotifications::actionInvoked);
        QVERIFY(notifications.send(kOffer));

        // Another peer on the bus forging the service's signal is not heard.
        QDBusMessage forged = QDBusMessage::createSignal(
            "/org/freedesktop/Notifications", "org.freedesktop.Notifications", "ActionInvoked");
        forged << uint(1) << QString("default");
        QVERIFY(bus.connect("intruder").send(forged));

        service.click(1, "default");
        QTRY_COMPARE(answers.size(), 1);
        QCOMPARE(answers.first(), (QVariantList {"AddAutoLogin", "default"}));

        service.click(1, "default"); // closed by now: nothing more
        service.click(42, "default"); // never ours
        QVERIFY(notifications.isAuthorized()); // a round trip: every signal before it has arrived
        QCOMPARE(answers.size(), 1);
    }

    void closeTakesBackOnlyThatNotification()
    {
        PrivateBus bus;
        TestNotificationService service(bus.connect("service"), {"actions"});
        DesktopNotifications notifications(bus.connect("app"));
        QSignalSpy answers(&notifications, &DesktopNotifications::actionInvoked);
        QVERIFY(notifications.send(kWarning)); // id 1
        QVERIFY(notifications.send(kOffer)); // id 2
        QVERIFY(notifications.send(kWarning)); // id 3

        notifications.close(kWarning.identifier);
        // The next notification reaches the service after the close: no waiting needed.
        QVERIFY(notifications.send(kWarning)); // id 4
        QCOMPARE(sorted(service.closed()), (QList<uint> {1, 3}));

        // An answer to a notification taken back comes too late to count; the service's signals
        // arrive in order, so one that came later shows the earlier one was dropped.
        service.click(1, "TRUST_ACTION");
        service.click(2, "default");
        QTRY_COMPARE(answers.size(), 1);
        QCOMPARE(answers.first(), (QVariantList {"AddAutoLogin", "default"}));

        notifications.close("nothing of that name");
        notifications.close(kWarning.identifier);
        notifications.close(kWarning.identifier); // each is taken back once
        QVERIFY(notifications.isAuthorized()); // a round trip
        QCOMPARE(sorted(service.closed()), (QList<uint> {1, 3, 4}));
    }
};

QTEST_GUILESS_MAIN(tst_DesktopNotifications)
#include "tst_DesktopNotifications.moc"
