// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/DesktopNotifications.h"
#include "PrivateBus.h"
#include "TestNotificationService.h"

#include <QDBusMessage>
#include <QDBusServiceWatcher>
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

// The answer of checkAuthorization(); absent when none came.
std::optional<bool> authorized(DesktopNotifications &notifications)
{
    std::optional<bool> answer;
    QObject context;
    notifications.checkAuthorization(&context, [&answer](bool authorized) { answer = authorized; });
    if (!QTest::qWaitFor([&answer] { return answer.has_value(); }, 10000))
        return std::nullopt;
    return answer;
}

// Whether the service took the notification; absent when no answer came.
std::optional<bool> sent(DesktopNotifications &notifications,
                         const DesktopNotifications::Notification &notification)
{
    std::optional<bool> answer;
    QObject context;
    notifications.send(notification, &context, [&answer](bool taken) { answer = taken; });
    if (!QTest::qWaitFor([&answer] { return answer.has_value(); }, 10000))
        return std::nullopt;
    return answer;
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
        QCOMPARE(authorized(notifications), false);
        QCOMPARE(sent(notifications, kOffer), false);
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
        QCOMPARE(authorized(notifications), true);
        QCOMPARE(sent(notifications, kOffer), true);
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
        QCOMPARE(sent(notifications, kOffer), true);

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
        // A round trip: every signal before it has arrived.
        QCOMPARE(sent(notifications, kWarning), true);
        QCOMPARE(answers.size(), 1);
    }

    void closeTakesBackOnlyThatNotification()
    {
        PrivateBus bus;
        TestNotificationService service(bus.connect("service"), {"actions"});
        DesktopNotifications notifications(bus.connect("app"));
        QSignalSpy answers(&notifications, &DesktopNotifications::actionInvoked);
        QCOMPARE(sent(notifications, kWarning), true); // id 1
        QCOMPARE(sent(notifications, kOffer), true); // id 2
        QCOMPARE(sent(notifications, kWarning), true); // id 3

        notifications.close(kWarning.identifier);
        // The next notification reaches the service after the close: no waiting needed.
        QCOMPARE(sent(notifications, kWarning), true); // id 4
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
        QCOMPARE(sent(notifications, kOffer), true); // a round trip
        QCOMPARE(sorted(service.closed()), (QList<uint> {1, 3, 4}));
    }

    // Taken back before the service answered, even before it was asked: nothing of it stays
    // shown, and its sender hears nothing more of it.
    void aNotificationTakenBackOnItsWay()
    {
        PrivateBus bus;
        TestNotificationService service(bus.connect("service"), {"actions"});
        DesktopNotifications notifications(bus.connect("app"));
        bool answered = false;
        const auto answer = [&answered](bool) { answered = true; };
        // Before the capabilities are known, and after.
        for (int round = 0; round < 2; ++round) {
            notifications.send(kWarning, this, answer);
            notifications.close(kWarning.identifier);
            QCOMPARE(sent(notifications, kOffer), true); // a round trip
        }
        QCOMPARE(service.shown().size(), 2);
        // Taken by the service, its id not yet back.
        service.holdAnswers();
        notifications.send(kWarning, this, answer);
        QTRY_COMPARE(service.held(), 1);
        notifications.close(kWarning.identifier);
        service.answerHeld();
        QTRY_COMPARE(service.closed(), QList<uint> {3});
        QCOMPARE(service.shown().constLast().summary, kWarning.title);
        QCOMPARE(sent(notifications, kOffer), true);
        QVERIFY(!answered);
    }

    // A service that takes the question and does not answer costs the caller nothing: it goes
    // on at once, and hears the answer once it comes, or that none came in time.
    void aHungServiceIsNotWaitedFor()
    {
        PrivateBus bus;
        TestNotificationService service(bus.connect("service"), {"actions"});
        DesktopNotifications notifications(bus.connect("app"));
        service.holdAnswers();
        QList<bool> answers;
        notifications.checkAuthorization(this,
                                         [&answers](bool authorized) { answers << authorized; });
        QTRY_COMPARE(service.questions(), 1); // held by the service while the caller goes on
        QVERIFY(answers.isEmpty());
        service.answerHeld();
        QTRY_COMPARE(answers, QList<bool> {true});
        QCOMPARE(sent(notifications, kOffer), true);

        // Hung for good.
        PrivateBus otherBus;
        TestNotificationService hung(otherBus.connect("service"), {"actions"});
        DesktopNotifications waiting(otherBus.connect("app"));
        hung.holdAnswers();
        answers.clear();
        waiting.checkAuthorization(this, [&answers](bool authorized) { answers << authorized; });
        bool taken = true;
        waiting.send(kOffer, this, [&taken](bool wasTaken) { taken = wasTaken; });
        QVERIFY(answers.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(answers, QList<bool> {false},
                                  DesktopNotifications::kAnswerMs + 5000);
        QTRY_VERIFY(!taken);
        QCOMPARE(hung.questions(), 1); // one question for both
        QVERIFY(hung.shown().isEmpty());
    }

    // The service is asked for its capabilities once while it keeps its owner; a new owner is
    // asked again, and its capabilities count.
    void theCapabilitiesOfEachOwner()
    {
        PrivateBus bus;
        DesktopNotifications notifications(bus.connect("app"));
        QDBusServiceWatcher owner("org.freedesktop.Notifications", bus.connect("app"),
                                  QDBusServiceWatcher::WatchForOwnerChange);
        QSignalSpy owners(&owner, &QDBusServiceWatcher::serviceOwnerChanged);
        QString body;
        {
            TestNotificationService markup(bus.connect("markup"), {"body", "body-markup"});
            QCOMPARE(authorized(notifications), true);
            QCOMPARE(sent(notifications, kOffer), true);
            QCOMPARE(authorized(notifications), true);
            QCOMPARE(sent(notifications, kOffer), true);
            QCOMPARE(markup.questions(), 1);
            body = markup.shown().constLast().body;
        }
        QCOMPARE(body, kOffer.body.toHtmlEscaped());
        TestNotificationService plain(bus.connect("plain"), {"body"});
        QTRY_COMPARE(owners.size(), 3); // taken, given up, taken
        QCOMPARE(sent(notifications, kOffer), true);
        QCOMPARE(plain.shown().constLast().body, kOffer.body);
        QCOMPARE(plain.questions(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_DesktopNotifications)
#include "tst_DesktopNotifications.moc"
