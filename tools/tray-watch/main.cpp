// SPDX-License-Identifier: GPL-3.0-or-later
// tray-watch: shows what a panel sees of the StatusNotifierItems on the session bus. It is the
// bus's StatusNotifierWatcher when none runs, else it asks the running one. Once a second it
// prints a line for every item: its status, the label and its guide (the Ayatana label that
// GNOME's AppIndicator extension shows beside the icon), the tooltip and the icon's sizes.
//
// tray-watch [--count N] [--icons FOLDER]
//   --count N       stop after N rounds
//   --icons FOLDER  also write every item's icon, each size, as FOLDER/<size>.png (the last
//                   item's, when there are several): what a panel without labels shows
#include "StatusNotifierWatcher.h"
#include "Tray/StatusNotifierTypes.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QTimer>

#include <cstdio>

using namespace Linkpace;

namespace {

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");

QStringList registeredItems(const QDBusConnection &bus)
{
    QDBusInterface watcher(kWatcher, QStringLiteral("/StatusNotifierWatcher"), kWatcher, bus);
    return watcher.property("RegisteredStatusNotifierItems").toStringList();
}

QString quoted(const QString &text)
{
    QString escaped = text;
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    escaped.replace(u'\n', QStringLiteral("\\n"));
    return u'"' + escaped + u'"';
}

template<class T> T demarshalled(const QVariant &value)
{
    T out {};
    if (value.canConvert<QDBusArgument>())
        value.value<QDBusArgument>() >> out;
    return out;
}

void show(const QDBusConnection &bus, const QString &item, const QString &iconFolder)
{
    const qsizetype slash = item.indexOf(u'/');
    QDBusMessage call = QDBusMessage::createMethodCall(
        item.left(slash), item.mid(slash), QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("GetAll"));
    call << QStringLiteral("org.kde.StatusNotifierItem");
    const QDBusReply<QVariantMap> reply = bus.call(call, QDBus::Block, 2000);
    if (!reply.isValid()) {
        std::printf("%s: %s\n", qPrintable(item), qPrintable(reply.error().message()));
        return;
    }
    const QVariantMap properties = reply.value();
    const auto text = [&properties](const char *name) {
        return properties.value(QLatin1String(name)).toString();
    };
    const auto toolTip = demarshalled<StatusNotifierToolTip>(properties.value("ToolTip"));
    const auto icon = demarshalled<QList<StatusNotifierPixmap>>(properties.value("IconPixmap"));
    QStringList sizes;
    for (const StatusNotifierPixmap &pixmap : icon) {
        sizes << QStringLiteral("%1x%2").arg(pixmap.width).arg(pixmap.height);
        if (!iconFolder.isEmpty())
            pixmap.toImage().save(
                QDir(iconFolder).filePath(QStringLiteral("%1.png").arg(pixmap.width)));
    }
    std::printf("%s %s [%s] label: %s | guide: %s | tooltip: %s / %s | icon: %s\n",
                qPrintable(text("Id")), qPrintable(item), qPrintable(text("Status")),
                qPrintable(quoted(text("XAyatanaLabel"))),
                qPrintable(quoted(text("XAyatanaLabelGuide"))), qPrintable(quoted(toolTip.title)),
                qPrintable(quoted(toolTip.body)),
                qPrintable(sizes.isEmpty() ? QStringLiteral("none") : sizes.join(u' ')));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption count(QStringLiteral("count"), QStringLiteral("Stop after N rounds."),
                                   QStringLiteral("N"));
    const QCommandLineOption icons(QStringLiteral("icons"),
                                   QStringLiteral("Write each item's icon sizes as PNG files."),
                                   QStringLiteral("FOLDER"));
    parser.addOptions({count, icons});
    parser.process(application);
    registerStatusNotifierTypes();

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "tray-watch: no session bus\n");
        return 1;
    }
    StatusNotifierWatcher watcher(bus);
    const bool own = watcher.claim();
    std::fprintf(stderr, "tray-watch: %s\n",
                 own ? "watching as the bus's StatusNotifierWatcher"
                     : "watching through the running StatusNotifierWatcher");
    // A host is on the bus now: items that wait for one show themselves.
    if (own) {
        watcher.RegisterStatusNotifierHost(bus.baseService());
    } else {
        QDBusMessage host =
            QDBusMessage::createMethodCall(kWatcher, QStringLiteral("/StatusNotifierWatcher"),
                                           kWatcher, QStringLiteral("RegisterStatusNotifierHost"));
        host << bus.baseService();
        bus.send(host);
    }

    const QString iconFolder = parser.value(icons);
    if (!iconFolder.isEmpty())
        QDir().mkpath(iconFolder);
    int rounds = parser.isSet(count) ? parser.value(count).toInt() : -1;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &application, [&] {
        const QStringList items = own ? watcher.items() : registeredItems(bus);
        if (items.isEmpty())
            std::printf("no items\n");
        for (const QString &item : items)
            show(bus, item, iconFolder);
        std::fflush(stdout);
        if (rounds > 0 && --rounds == 0)
            QCoreApplication::quit();
    });
    tick.start(1000);
    return QCoreApplication::exec();
}
