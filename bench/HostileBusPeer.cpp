// SPDX-License-Identifier: GPL-3.0-or-later
// A client of the session bus that treats Linkpace as a hostile peer might, for
// hostile-servers.sh. It waits for Linkpace's tray item on the bus, does what MODE says a second
// later (from a thread of its own), and all the while reads a property of the item, one read at a
// time: the longest wait for one of these answers is how long the program's main thread stood
// still, give or take the bus's own wait, which the same reads of the bus itself tell. After the
// given seconds it prints one JSON object and ends.
//
//   hostile-bus-peer MODE [seconds, default 15]
//
// MODE:
//   menu-group     GetGroupProperties on the item's menu: a million copies of item 1
//   menu-show      AboutToShowGroup on the item's menu: a million copies of the menu's id 0
//   menu-events    EventGroup on the item's menu: a million clicks on item 1
//   notifications  owns org.freedesktop.Notifications and answers no call
//
// Fields: "reply" and "reply_ms" (the menu call's answer: "ok", an error's name, or "none" when
// none came), "item_wait_ms" (the longest wait for a read of the item), "bus_wait_ms" (the same
// for the bus's own answers: the part of the wait that is the bus's), "main_stall_ms" (the longest
// the program's main thread stayed from its event loop after the call went, or after the item
// had been on the bus for 2 s, as main-thread-stalls loaded into it and told by the same
// LINKPACE_STALLS tells; -1 without), "names_kept" (the item's and the application's names are
// still on the bus at the end).

#include "Tray/StatusNotifierTypes.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <time.h>

namespace {

const QString kItemPrefix = QStringLiteral("org.kde.StatusNotifierItem-");
const QString kApplicationName = QStringLiteral("org.linkpace.Linkpace");
constexpr int kCopies = 1'000'000;

double monotonicMs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The longest the program's main thread stayed from its event loop after `sinceMs`, from the
// files of main-thread-stalls; -1 without them.
qint64 mainThreadStall(double sinceMs)
{
    const QString path = qEnvironmentVariable("LINKPACE_STALLS");
    QFile log(path);
    QFile now(path + QStringLiteral(".now"));
    if (path.isEmpty() || !log.open(QIODevice::ReadOnly) || !now.open(QIODevice::ReadOnly))
        return -1;
    double longest = 0;
    for (const QByteArray &line : log.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() != 2)
            continue;
        const double end = fields[0].toDouble();
        if (end > sinceMs)
            longest = std::max(longest, std::min(fields[1].toDouble(), end - sinceMs));
    }
    const QList<QByteArray> state = now.readAll().trimmed().split(' ');
    if (state.size() == 2 && state[0] == "busy")
        longest = std::max(longest, monotonicMs() - std::max(state[1].toDouble(), sinceMs));
    return qint64(longest);
}

// Asks `question` every 10 ms, one at a time, and keeps the longest wait for an answer.
class Reader
{
public:
    Reader(QDBusConnection bus, const QElapsedTimer &clock, qint64 deadlineMs,
           QDBusMessage question)
        : m_bus(std::move(bus))
        , m_clock(clock)
        , m_deadlineMs(deadlineMs)
        , m_question(std::move(question))
    {
        QObject::connect(&m_ticks, &QTimer::timeout, [this] { ask(); });
        m_ticks.start(10);
    }

    // An answer still awaited counts as far as it waited.
    qint64 longest() const
    {
        return std::max(m_longest, m_waiting ? m_clock.elapsed() - m_asked : 0);
    }

private:
    void ask()
    {
        if (m_waiting)
            return;
        m_waiting = true;
        m_asked = m_clock.elapsed();
        auto *answer = new QDBusPendingCallWatcher(m_bus.asyncCall(m_question, int(m_deadlineMs)));
        QObject::connect(answer, &QDBusPendingCallWatcher::finished, [this, answer] {
            m_longest = std::max(m_longest, m_clock.elapsed() - m_asked);
            m_waiting = false;
            answer->deleteLater();
        });
    }

    QDBusConnection m_bus;
    const QElapsedTimer &m_clock;
    const qint64 m_deadlineMs;
    const QDBusMessage m_question;
    QTimer m_ticks;
    bool m_waiting = false;
    qint64 m_asked = 0;
    qint64 m_longest = 0;
};

// Takes every call to the notification service's path and answers none.
class Silent final : public QDBusVirtualObject
{
public:
    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &, const QDBusConnection &) override { return true; }
};

QString itemOn(const QDBusConnection &bus)
{
    for (const QString &name : bus.interface()->registeredServiceNames().value()) {
        if (name.startsWith(kItemPrefix))
            return name;
    }
    return {};
}

QDBusMessage menuCall(const QString &mode, const QString &item)
{
    const auto call = [&item](const char *method) {
        return QDBusMessage::createMethodCall(item, QStringLiteral("/MenuBar"),
                                              QStringLiteral("com.canonical.dbusmenu"),
                                              QString::fromLatin1(method));
    };
    if (mode == u"menu-group") {
        QDBusMessage group = call("GetGroupProperties");
        group << QVariant::fromValue(QList<int>(kCopies, 1)) << QStringList();
        return group;
    }
    if (mode == u"menu-show") {
        QDBusMessage show = call("AboutToShowGroup");
        show << QVariant::fromValue(QList<int>(kCopies, 0));
        return show;
    }
    QDBusMessage events = call("EventGroup");
    events << QVariant::fromValue(QList<Linkpace::DBusMenuEvent>(
        kCopies, {1, QStringLiteral("clicked"), QDBusVariant(0), 0}));
    return events;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 15;
    const QStringList modes = {"menu-group", "menu-show", "menu-events", "notifications"};
    if (!modes.contains(mode) || seconds <= 1) {
        std::fprintf(stderr,
                     "usage: hostile-bus-peer menu-group|menu-show|menu-events|"
                     "notifications [seconds]\n");
        return 2;
    }
    Linkpace::registerStatusNotifierTypes();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return 1;
    Silent silent;
    if (mode == u"notifications"
        && !(bus.registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"), &silent)
             && bus.registerService(QStringLiteral("org.freedesktop.Notifications"))))
        return 1;

    QElapsedTimer waited;
    waited.start();
    QString itemName;
    while ((itemName = itemOn(bus)).isEmpty() && waited.elapsed() < 30000)
        QThread::msleep(100);
    if (itemName.isEmpty()) {
        std::fprintf(stderr, "hostile-bus-peer: no tray item came on the bus\n");
        return 1;
    }

    QElapsedTimer clock;
    clock.start();
    const qint64 end = qint64(seconds) * 1000;
    // The item's and the bus's own answers, each read one at a time.
    Reader item(bus, clock, end,
                QDBusMessage::createMethodCall(itemName, QStringLiteral("/StatusNotifierItem"),
                                               QStringLiteral("org.freedesktop.DBus.Properties"),
                                               QStringLiteral("Get"))
                    << QStringLiteral("org.kde.StatusNotifierItem") << QStringLiteral("Status"));
    Reader busItself(bus, clock, end,
                     QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                    QStringLiteral("/org/freedesktop/DBus"),
                                                    QStringLiteral("org.freedesktop.DBus"),
                                                    QStringLiteral("GetId")));

    // Made and sent on a thread of its own, so that neither delays the reads.
    std::atomic<qint64> replyMs = -1;
    QString reply = QStringLiteral("none");
    std::atomic<double> actedMs = monotonicMs() + 2000;
    std::unique_ptr<QThread> flood;
    if (mode.startsWith(u"menu-")) {
        flood.reset(QThread::create([&] {
            QThread::msleep(1000);
            const QDBusMessage call = menuCall(mode, itemName);
            actedMs = monotonicMs();
            const qint64 asked = clock.elapsed();
            const QDBusMessage answer = bus.call(call, QDBus::Block, int(end - asked + 1000));
            if (clock.elapsed() < end) {
                reply = answer.type() == QDBusMessage::ErrorMessage ? answer.errorName()
                                                                    : QStringLiteral("ok");
                replyMs = clock.elapsed() - asked;
            }
        }));
        flood->start();
    }
    QTimer::singleShot(int(end), [&] {
        const QStringList names = bus.interface()->registeredServiceNames().value();
        const bool namesKept = names.contains(itemName) && names.contains(kApplicationName);
        const QString answered = replyMs >= 0 ? reply : QStringLiteral("none");
        std::printf("{\"mode\":\"%s\",\"reply\":\"%s\",\"reply_ms\":%lld,"
                    "\"item_wait_ms\":%lld,\"bus_wait_ms\":%lld,\"main_stall_ms\":%lld,"
                    "\"names_kept\":%s}\n",
                    qPrintable(mode), qPrintable(answered), qint64(replyMs), item.longest(),
                    busItself.longest(), mainThreadStall(actedMs), namesKept ? "true" : "false");
        std::fflush(stdout);
        // The flood may wait on; its answer no longer counts.
        std::_Exit(0);
    });
    return application.exec();
}
