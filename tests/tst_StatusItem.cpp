// SPDX-License-Identifier: GPL-3.0-or-later
#include "Basics/OutsideText.h"
#include "PrivateBus.h"
#include "Tray/StatusItem.h"
#include "Tray/StatusItemIcon.h"
#include "Tray/SystemStatusItemView.h"
#include "TrayHost.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTextDocument>
#include <QXmlStreamReader>

using namespace Linkpace;

namespace {

// The view as the delegate leaves it after a tick.
std::unique_ptr<SystemStatusItemView> view(const QString &name, bool showName, bool showRates,
                                           const QString &upload = "1.5 MB/s",
                                           const QString &download = "2 KB/s")
{
    auto view = std::make_unique<SystemStatusItemView>();
    view->ssidLabel()->setText(displayText(name));
    view->uploadLabel()->setText(upload);
    view->downloadLabel()->setText(download);
    view->ssidLabel()->setHidden(!showName);
    view->detailsStack()->setHidden(!showRates);
    return view;
}

LinkSample sample(std::optional<int> rssi, double sent = 1.5 * 1024 * 1024, double received = 2048)
{
    LinkSample sample;
    sample.traffic = LinkSample::Traffic {received, sent, 1000};
    if (rssi) {
        sample.link = WifiLink {};
        sample.link->ssid = QStringLiteral("Lindgren-Home");
        sample.link->rssiValue = rssi;
    }
    return sample;
}

QString plainText(const QString &markup)
{
    QTextDocument document;
    document.setHtml(markup);
    return document.toPlainText();
}

// What a GTK panel (Xfce's tray, GNOME's AppIndicator host) shows of a tooltip body: Pango reads
// it as XML with a few tags of its own, and a body it cannot read (an unknown tag such as a line
// break of HTML, an entity of HTML) shows nothing at all. Null then.
QString pangoText(const QString &markup)
{
    static const QStringList tags {"markup", "b",   "big",   "i",  "s", "span",
                                   "sub",    "sup", "small", "tt", "u"};
    QXmlStreamReader reader("<markup>" + markup + "</markup>");
    QString text;
    while (reader.readNext() != QXmlStreamReader::Invalid && !reader.atEnd()) {
        if (reader.isStartElement() && !tags.contains(reader.name()))
            return {};
        if (reader.isCharacters())
            text += reader.text();
    }
    return reader.hasError() ? QString() : text;
}

// What OCR reads of the icon on a dark panel, the way one reads a screenshot: enlarged, dark on
// light. The lines, without blanks.
QStringList ocr(const QImage &icon, const QString &saveAs)
{
    QImage panel(icon.size(), QImage::Format_ARGB32);
    panel.fill(QColor(0x30, 0x30, 0x30));
    QPainter(&panel).drawImage(0, 0, icon);
    QImage big = panel.scaled(icon.size() * 8, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     .convertToFormat(QImage::Format_Grayscale8);
    big.invertPixels();
    QImage page(big.size() + QSize(80, 80), QImage::Format_Grayscale8);
    page.fill(Qt::white);
    QPainter(&page).drawImage(40, 40, big);
    if (!page.save(saveAs))
        return {};
    QProcess tesseract;
    // One thread: its OpenMP threads spin for the cores, and on a busy machine a read of one
    // small page took over a minute. No deadline of its own: the test's time-out bounds it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("OMP_THREAD_LIMIT", "1");
    tesseract.setProcessEnvironment(environment);
    tesseract.start("tesseract", {saveAs, "-", "--psm", "6"});
    if (!tesseract.waitForFinished(-1) || tesseract.exitCode() != 0)
        return {"tesseract failed: " + QString::fromUtf8(tesseract.readAllStandardError())};
    QStringList lines;
    for (QString line : QString::fromUtf8(tesseract.readAllStandardOutput()).split('\n')) {
        line.remove(' ');
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

int width(const QString &text)
{
    return QFontMetrics(QGuiApplication::font()).horizontalAdvance(text);
}

// A menu of two items and a separator between them (ids 1 to 3) that counts how often it is
// built and how often its first item is clicked.
struct CountedMenu
{
    int builds = 0;
    int clicks = 0;

    StatusNotifierMenu::Factory factory()
    {
        return [this] {
            ++builds;
            auto *menu = new QMenu;
            QObject::connect(menu->addAction("Open"), &QAction::triggered, [this] { ++clicks; });
            menu->addSeparator();
            menu->addAction("Quit");
            return menu;
        };
    }
};

QDBusMessage menuCall(const QString &service, const QString &method, const QVariantList &arguments)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, "/MenuBar", "com.canonical.dbusmenu", method);
    call.setArguments(arguments);
    return call;
}

QList<DBusMenuEvent> clicks(int id, int count)
{
    return QList<DBusMenuEvent>(count, {id, "clicked", QDBusVariant(0), 0});
}

} // namespace

class tst_StatusItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A panel that starts, crashes and starts again: the item is told to every new watcher and
    // goes to the XEmbed tray while there is none.
    void aWatcherGetsTheItemEveryTimeItComes()
    {
        PrivateBus bus;
        TrayHost host(bus.connect("host"), bus.address());
        auto shown = view("Lindgren-Home", true, true);
        StatusItem item(shown.get(), 120, bus.connect("app"));
        item.setVisible(true);
        const QString service = item.notifierItem().serviceName();
        const QStringList registered {service + "/StatusNotifierItem"};
        QVERIFY(service.startsWith(QStringLiteral("org.kde.StatusNotifierItem-%1-")
                                       .arg(QCoreApplication::applicationPid())));

        // No watcher yet: the same icon and tooltip in the XEmbed tray.
        QVERIFY(item.trayIcon());
        QCOMPARE(plainText(item.trayIcon()->toolTip()), pangoText(item.toolTip()));
        QVERIFY(!item.trayIcon()->icon().isNull());
        QVERIFY(item.trayIcon()->isVisible());

        for (int start = 0; start < 2; ++start) {
            QVERIFY(host.startWatcher());
            QTRY_COMPARE(host.registeredItems(), registered);
            QCOMPARE(item.trayIcon(), nullptr); // one item, not two
            host.killWatcher(); // the panel crashes
            QTRY_VERIFY(item.trayIcon());
            QCOMPARE(plainText(item.trayIcon()->toolTip()), pangoText(item.toolTip()));
        }

        QVERIFY(host.startWatcher());
        QTRY_COMPARE(host.registeredItems(), registered);
        QCOMPARE(host.property(service, "Id").toString(), "org.linkpace.Linkpace");
        QCOMPARE(host.property(service, "Category").toString(), "Hardware");
        QCOMPARE(host.property(service, "Title").toString(), "Linkpace");
        QCOMPARE(host.property(service, "Status").toString(), "Active");
        QCOMPARE(host.property(service, "ItemIsMenu").toBool(), false);
        QCOMPARE(host.property(service, "IconName").toString(), ""); // the pixmaps count
    }

    void labelGuideAndToolTip_data()
    {
        QTest::addColumn<QString>("ssid");
        QTest::addColumn<bool>("showName");
        QTest::addColumn<bool>("showRates");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("toolTip");
        const QString home = displayText("Lindgren-Home");
        const QString rates = "↑ 1.5 MB/s ↓ 2 KB/s";
        const QStringList rateLines {"↑ 1.5 MB/s", "↓ 2 KB/s"};
        QTest::newRow("name") << "Lindgren-Home" << true << false << home << QStringList {home};
        QTest::newRow("rates") << "Lindgren-Home" << false << true << rates << rateLines;
        QTest::newRow("both") << "Lindgren-Home" << true << true << home + ' ' + rates
                              << QStringList {home} + rateLines;
        for (const auto &[row, ssid] : std::initializer_list<std::pair<const char *, QString>> {
                 {"markup", "<b>Home</b> & <i>co</i><br/>"},
                 {"control characters", "Home\nNet\t\x1b[31m"},
                 {"right-to-left override", QString::fromUtf8("\u202eemoH\u202c x")},
                 {"32 bytes", QString::fromUtf8("ÄÖÜäöüßÄÖÜäöüßÄÖ")}}) {
            const QString shown = displayText(ssid);
            QTest::newRow(row) << ssid << true << true << shown + ' ' + rates
                               << QStringList {shown} + rateLines;
        }
    }

    // What a host reads: the label in the view's order, a guide at least as wide as any label
    // of that kind, and a tooltip whose markup shows exactly the texts, one a line, to Pango
    // and to Qt alike.
    void labelGuideAndToolTip()
    {
        QFETCH(QString, ssid);
        QFETCH(bool, showName);
        QFETCH(bool, showRates);
        QFETCH(QString, label);
        QFETCH(QStringList, toolTip);
        PrivateBus bus;
        TrayHost host(bus.connect("host"), bus.address());
        auto shown = view(ssid, showName, showRates);
        StatusItem item(shown.get(), 120, bus.connect("app"));
        const QString service = item.notifierItem().serviceName();

        QCOMPARE(host.property(service, "XAyatanaLabel").toString(), label);
        for (QChar c : label)
            QVERIFY(c >= u' ' && c != QChar(0x202e)); // nothing that breaks or turns the panel
        const QString guide = host.property(service, "XAyatanaLabelGuide").toString();
        QVERIFY(guide.startsWith(showName ? displayText(ssid) : "↑ "));
        for (const char *rate : {"1,023 bytes/s", "1,023.9 MB/s", "9.99 GB/s", "NA"}) {
            shown->uploadLabel()->setText(rate);
            shown->downloadLabel()->setText(rate);
            item.redraw();
            QVERIFY2(width(guide) >= width(item.label()), qPrintable(item.label()));
            QCOMPARE(item.labelGuide(), guide); // the width stays
        }
        shown->uploadLabel()->setText("1.5 MB/s");
        shown->downloadLabel()->setText("2 KB/s");
        item.redraw();

        const auto tip = qdbus_cast<StatusNotifierToolTip>(
            host.property(service, "ToolTip").value<QDBusArgument>());
        QCOMPARE(tip.title, "Linkpace");
        QCOMPARE(pangoText(tip.body).split('\n'), toolTip);
        QCOMPARE(item.toolTip(), tip.body);
        // No watcher here: the XEmbed tray's tooltip, read as markup whatever the name.
        QVERIFY(item.trayIcon());
        QVERIFY(Qt::mightBeRichText(item.trayIcon()->toolTip()));
        QCOMPARE(plainText(item.trayIcon()->toolTip()).split('\n'), toolTip);
    }

    // A host redraws what it is told changed: a tick that changes nothing says nothing, and new
    // icon pixels go out only when the picture is another.
    void everySignalOnlyWhenItsPropertyChanged()
    {
        PrivateBus bus;
        TrayHost host(bus.connect("host"), bus.address());
        auto shown = view("Lindgren-Home", true, true);
        StatusItem item(shown.get(), 120, bus.connect("app"));
        item.setVisible(true);
        item.setSample(sample(-48));
        item.redraw();
        const QString service = item.notifierItem().serviceName();
        QVERIFY(host.follow(service));
        QSignalSpy icons(&host, &TrayHost::newIcon);
        QSignalSpy toolTips(&host, &TrayHost::newToolTip);
        QSignalSpy labels(&host, &TrayHost::newLabel);
        QSignalSpy statuses(&host, &TrayHost::newStatus);
        // A read answered after the signals before it: what was sent has arrived.
        const auto counts = [&] {
            host.property(service, "Status");
            return QList<qsizetype> {icons.size(), toolTips.size(), labels.size(), statuses.size()};
        };
        QCOMPARE(counts(), (QList<qsizetype> {0, 0, 0, 0}));

        item.setSample(sample(-48)); // the same again
        item.redraw();
        QCOMPARE(counts(), (QList<qsizetype> {0, 0, 0, 0}));

        shown->uploadLabel()->setText("1.6 MB/s"); // still "1.5M" in the icon
        item.setSample(sample(-48, 1.54 * 1024 * 1024));
        item.redraw();
        QCOMPARE(counts(), (QList<qsizetype> {0, 1, 1, 0}));
        QCOMPARE(labels.last().at(0).toString(),
                 displayText("Lindgren-Home") + " ↑ 1.6 MB/s ↓ 2 KB/s");

        item.setSample(sample(-80)); // fewer bars, and the upload back to "1.5M"
        item.redraw();
        QCOMPARE(counts(), (QList<qsizetype> {1, 1, 1, 0}));

        item.setVisible(false);
        item.setVisible(false);
        QCOMPARE(counts(), (QList<qsizetype> {1, 1, 1, 1}));
        QCOMPARE(statuses.last().at(0).toString(), "Passive");
        QCOMPARE(host.property(service, "Status").toString(), "Passive");
    }

    void menuCallsNameEachItemOnce_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<QString>("error"); // the error's name; empty for a reply
        // GetGroupProperties: the items answered; AboutToShowGroup and EventGroup: the ids
        // refused as unknown.
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<int>("builds");
        QTest::addColumn<int>("clicks");
        const QString tooMany = "org.freedesktop.DBus.Error.LimitsExceeded";
        const auto ids = [](const QList<int> &list) { return QVariant::fromValue(list); };
        const auto events = [](const QList<DBusMenuEvent> &list) {
            return QVariant::fromValue(list);
        };
        const int most = StatusNotifierMenu::kMaxItems + 1; // the items and the menu itself
        QTest::newRow("properties, each item once")
            << "GetGroupProperties"
            << QVariantList {ids({3, 1, 1, 0, 3, 9, -1, INT_MIN, INT_MAX}), QStringList()} << ""
            << QList<int> {3, 1, 0} << 0 << 0;
        QTest::newRow("properties, as many ids as the menu could hold")
            << "GetGroupProperties" << QVariantList {ids(QList<int>(most, 1)), QStringList()} << ""
            << QList<int> {1} << 0 << 0;
        QTest::newRow("properties, one id more")
            << "GetGroupProperties" << QVariantList {ids(QList<int>(most + 1, 1)), QStringList()}
            << tooMany << QList<int>() << 0 << 0;
        QTest::newRow("properties, a million copies of one item")
            << "GetGroupProperties" << QVariantList {ids(QList<int>(1'000'000, 1)), QStringList()}
            << tooMany << QList<int>() << 0 << 0;
        QTest::newRow("properties, asked with other arguments")
            << "GetGroupProperties" << QVariantList {1, "label"}
            << "org.freedesktop.DBus.Error.InvalidArgs" << QList<int>() << 0 << 0;
        QTest::newRow("properties, more names than any item has")
            << "GetGroupProperties"
            << QVariantList {ids({1}),
                             QStringList(StatusNotifierMenu::kMaxPropertyNames + 1, "label")}
            << tooMany << QList<int>() << 0 << 0;
        QTest::newRow("layout, more names than any item has")
            << "GetLayout"
            << QVariantList {0, -1, QStringList(StatusNotifierMenu::kMaxPropertyNames + 1, "label")}
            << tooMany << QList<int>() << 0 << 0;
        QTest::newRow("about to show, the menu named again and again")
            << "AboutToShowGroup" << QVariantList {ids({0, 0, 7, 0, 7, INT_MIN, 2})} << ""
            << QList<int> {7, INT_MIN} << 1 << 0;
        QTest::newRow("about to show, a hundred thousand times")
            << "AboutToShowGroup" << QVariantList {ids(QList<int>(100'000, 0))} << tooMany
            << QList<int>() << 0 << 0;
        QTest::newRow("events, the same click twice is one")
            << "EventGroup" << QVariantList {events(clicks(1, 2) + clicks(9, 2))} << ""
            << QList<int> {9} << 1 << 1;
        QTest::newRow("events, a thousand clicks")
            << "EventGroup" << QVariantList {events(clicks(1, 1000))} << tooMany << QList<int>()
            << 0 << 0;
    }

    // Any client on the bus may call the menu: a call answers each item once however often it
    // names it, builds the menu at most once, and one that names more than the menu could ever
    // hold is refused. The item stays on the bus and answers on.
    void menuCallsNameEachItemOnce()
    {
        QFETCH(QString, method);
        QFETCH(QVariantList, arguments);
        QFETCH(QString, error);
        QFETCH(QList<int>, ids);
        QFETCH(int, builds);
        QFETCH(int, clicks);
        PrivateBus bus;
        TrayHost host(bus.connect("host"), bus.address());
        auto shown = view("Lindgren-Home", true, true);
        StatusItem item(shown.get(), 120, bus.connect("app"));
        CountedMenu menu;
        item.setMenu(menu.factory());
        menu.builds = 0;
        const QString service = item.notifierItem().serviceName();

        const QDBusMessage reply = host.answer(menuCall(service, method, arguments));
        QCOMPARE(reply.errorName(), error);
        if (error.isEmpty()) {
            QList<int> answered;
            if (method == "GetGroupProperties") {
                for (const DBusMenuItemProperties &properties :
                     qdbus_cast<QList<DBusMenuItemProperties>>(reply.arguments().value(0)))
                    answered << properties.id;
            } else {
                answered =
                    qdbus_cast<QList<int>>(reply.arguments().value(method == "EventGroup" ? 0 : 1));
            }
            QCOMPARE(answered, ids);
        }
        QTRY_COMPARE(menu.clicks, clicks); // a click runs once the reply has gone
        QCOMPARE(menu.builds, builds); // a click builds it anew too
        const int built = menu.builds;
        QVERIFY(host.menu(service)); // and it answers on
        QCOMPARE(host.property(service, "Status").toString(), "Passive");
        QCOMPARE(menu.builds, built + 1);
        QCOMPARE(menu.clicks, clicks);
    }

    // The group calls take their call whole; a client that reads the menu's description before
    // it calls still reads the protocol's calls.
    void theMenuDescribesItsCalls()
    {
        PrivateBus bus;
        TrayHost host(bus.connect("host"), bus.address());
        auto shown = view("Lindgren-Home", true, true);
        StatusItem item(shown.get(), 120, bus.connect("app"));
        const QDBusMessage reply = host.answer(
            QDBusMessage::createMethodCall(item.notifierItem().serviceName(), "/MenuBar",
                                           "org.freedesktop.DBus.Introspectable", "Introspect"));
        QXmlStreamReader xml(reply.arguments().value(0).toString());
        QMap<QString, QStringList> methods; // name → the arguments' directions and types
        QString method;
        while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
            if (!xml.isStartElement())
                continue;
            if (xml.name() == u"method")
                method = xml.attributes().value("name").toString();
            if (xml.name() == u"arg" && !method.isEmpty())
                methods[method] << xml.attributes().value("direction").toString() + ' '
                        + xml.attributes().value("type").toString();
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(methods.value("GetGroupProperties"),
                 (QStringList {"in ai", "in as", "out a(ia{sv})"}));
        QCOMPARE(methods.value("AboutToShowGroup"), (QStringList {"in ai", "out ai", "out ai"}));
        QCOMPARE(methods.value("EventGroup"), (QStringList {"in a(isvu)", "out ai"}));
        QCOMPARE(methods.value("GetLayout"),
                 (QStringList {"in i", "in i", "in as", "out u", "out (ia{sv}av)"}));
    }

    void numbersAtTheEndsOfTheirRange_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<bool>("answered"); // else refused
        const QString item = "/StatusNotifierItem", menu = "/MenuBar";
        QTest::newRow("property of the least id")
            << menu << "GetProperty" << QVariantList {INT_MIN, "label"} << false;
        QTest::newRow("property of the greatest id")
            << menu << "GetProperty" << QVariantList {INT_MAX, "label"} << false;
        QTest::newRow("property of an item")
            << menu << "GetProperty" << QVariantList {1, "label"} << true;
        QTest::newRow("layout under the least id")
            << menu << "GetLayout" << QVariantList {INT_MIN, INT_MIN, QStringList()} << false;
        QTest::newRow("layout of every depth")
            << menu << "GetLayout" << QVariantList {0, INT_MAX, QStringList()} << true;
        QTest::newRow("a click on the least id")
            << menu << "Event"
            << QVariantList {INT_MIN, "clicked", QVariant::fromValue(QDBusVariant(0)), UINT_MAX}
            << false;
        QTest::newRow("about to show the greatest id")
            << menu << "AboutToShow" << QVariantList {INT_MAX} << false;
        QTest::newRow("activated at the greatest point")
            << item << "Activate" << QVariantList {INT_MAX, INT_MAX} << true;
        QTest::newRow("activated at the least point")
            << item << "Activate" << QVariantList {INT_MIN, INT_MIN} << true;
        QTest::newRow("secondary activation at both ends")
            << item << "SecondaryActivate" << QVariantList {INT_MIN, INT_MAX} << true;
        QTest::newRow("context menu at both ends")
            << item << "ContextMenu" << QVariantList {INT_MAX, INT_MIN} << true;
        QTest::newRow("activated at the farthest point a window can be")
            << item << "Activate" << QVariantList {-16777215, 16777215} << true;
    }

    // Numbers from the bus at the ends of their range are checked before anything is counted
    // from them; a click anywhere opens the popover wholly on a screen.
    void numbersAtTheEndsOfTheirRange()
    {
        QFETCH(QString, path);
        QFETCH(QString, method);
        QFETCH(QVariantList, arguments);
        QFETCH(bool, answered);
        PrivateBus bus;
        TrayHost host(bus.connect("host"), bus.address());
        auto shown = view("Lindgren-Home", true, true);
        StatusItem item(shown.get(), 120, bus.connect("app"));
        CountedMenu menu;
        item.setMenu(menu.factory());
        QSignalSpy activated(&item, &StatusItem::activated);
        const QString service = item.notifierItem().serviceName();
        const QString interface =
            path == "/MenuBar" ? "com.canonical.dbusmenu" : "org.kde.StatusNotifierItem";
        QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
        call.setArguments(arguments);

        const QDBusMessage reply = host.answer(call);
        QCOMPARE(reply.type(), answered ? QDBusMessage::ReplyMessage : QDBusMessage::ErrorMessage);
        if (path == "/StatusNotifierItem") {
            QCOMPARE(activated.size(), 1);
            const QSize popover(320, 480);
            const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
            QVERIFY(area.contains(QRect(item.popoverAnchor(popover), popover)));
        }
        QCOMPARE(host.property(service, "Status").toString(), "Passive");
    }

    // ARGB32 in network byte order, in every size a host may want.
    void theIconOnTheBus()
    {
        PrivateBus bus;
        TrayHost host(bus.connect("host"), bus.address());
        auto shown = view("Lindgren-Home", true, true);
        StatusItem item(shown.get(), 120, bus.connect("app"));
        item.setSample(sample(-60));
        item.redraw();
        const auto pixmaps = qdbus_cast<QList<StatusNotifierPixmap>>(
            host.property(item.notifierItem().serviceName(), "IconPixmap").value<QDBusArgument>());
        QList<int> sizes;
        for (const StatusNotifierPixmap &pixmap : pixmaps)
            sizes << pixmap.width;
        QCOMPARE(sizes, (QList<int> {16, 22, 24, 32, 48, 64}));
        const StatusNotifierPixmap &slot = pixmaps.at(1);
        QCOMPARE(slot.height, 22);
        const QImage drawn =
            StatusItemIcon::of(sample(-60), true).draw(22).convertToFormat(QImage::Format_ARGB32);
        QByteArray expected;
        for (int y = 0; y < 22; ++y) {
            for (int x = 0; x < 22; ++x) {
                const QRgb pixel = drawn.pixel(x, y);
                expected += char(qAlpha(pixel));
                expected += char(qRed(pixel));
                expected += char(qGreen(pixel));
                expected += char(qBlue(pixel));
            }
        }
        QCOMPARE(slot.bytes, expected);
        // Sharper pictures for a screen of twice the density.
        QCOMPARE(StatusItem::iconSizes(2.0), (QList<int> {16, 22, 24, 32, 44, 48, 64, 96, 128}));
    }

    void shortRates_data()
    {
        QTest::addColumn<double>("bytesPerSecond");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << 0.0 << "0B";
        QTest::newRow("bytes") << 512.0 << "512B";
        QTest::newRow("just under a thousand") << 999.4 << "999B";
        QTest::newRow("a thousand is almost a K") << 1000.0 << "1.0K";
        QTest::newRow("fraction") << 1536.0 << "1.5K";
        QTest::newRow("ten") << 10.0 * 1024 << "10K";
        QTest::newRow("hundreds") << 340.0 * 1024 << "340K";
        QTest::newRow("mega") << 1.2 * 1024 * 1024 << "1.2M";
        QTest::newRow("almost a G") << 1023.0 * 1024 * 1024 << "1.0G";
    }

    void shortRates()
    {
        QFETCH(double, bytesPerSecond);
        QFETCH(QString, text);
        QCOMPARE(shortRate(bytesPerSecond), text);
        QVERIFY(text.size() <= 4);
    }

    void theIconCanBeReadAtAPanelsSize_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<double>("sent");
        QTest::addColumn<double>("received");
        QTest::addColumn<QString>("figure");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<StatusItemIcon::Arrow>("arrow");
        const double mega = 1024 * 1024;
        using Arrow = StatusItemIcon::Arrow;
        for (int size : {22, 28}) {
            QTest::addRow("both alike, %d px", size) << size << 3.8 * mega << 3.8 * mega << "3.8"
                                                     << "M" << Arrow::Down;
            QTest::addRow("sending, %d px", size) << size << 340.0 * 1024 << 12.0 * 1024 << "340"
                                                  << "K" << Arrow::Up;
            QTest::addRow("receiving, %d px", size) << size << 512.0 << 25.0 * mega << "25"
                                                    << "M" << Arrow::Down;
            QTest::addRow("bytes, %d px", size) << size << 0.0 << 512.0 << "512"
                                                << "B" << Arrow::Down;
        }
    }

    // Where a panel shows no label (Xfce's tray) the icon is all there is: the busier rate, read
    // by OCR at the panel's size. The enlarged pictures are written beside the test.
    void theIconCanBeReadAtAPanelsSize()
    {
        QFETCH(int, size);
        QFETCH(double, sent);
        QFETCH(double, received);
        QFETCH(QString, figure);
        QFETCH(QString, unit);
        QFETCH(StatusItemIcon::Arrow, arrow);
        const StatusItemIcon icon = StatusItemIcon::of(sample(-60, sent, received), true);
        QCOMPARE(icon.rate, figure + unit);
        QCOMPARE(icon.arrow, arrow);
        QDir().mkpath("tst_StatusItem-icons");
        const QStringList read =
            ocr(icon.draw(size),
                QStringLiteral("tst_StatusItem-icons/ocr-%1%2-%3.png").arg(figure, unit).arg(size));
        QVERIFY2(read.size() == 2 && read[0] == figure && read[1].endsWith(unit),
                 qPrintable(read.join(" / ")));
    }

    // The bars follow the signal, none lit while not joined. The 22-pixel pictures are written
    // beside the test for a reader to look at.
    void theIconShowsTheSignal()
    {
        QDir().mkpath("tst_StatusItem-icons");
        int previous = -1;
        for (std::optional<int> rssi :
             {std::optional<int>(), std::optional(-90), std::optional(-70), std::optional(-62),
              std::optional(-40)}) {
            const StatusItemIcon icon = StatusItemIcon::of(sample(rssi), false);
            const QImage picture = icon.draw(22);
            int lit = 0;
            for (int y = 0; y < 22; ++y)
                for (int x = 0; x < 22; ++x)
                    lit += qGreen(picture.pixel(x, y)) > 150 && qRed(picture.pixel(x, y)) < 150;
            QVERIFY2(lit > previous, qPrintable(QString::number(rssi.value_or(0))));
            previous = lit;
            picture.save(QStringLiteral("tst_StatusItem-icons/signal%1.png").arg(rssi.value_or(0)));
            QCOMPARE(lit == 0, !rssi.has_value());
        }
        for (double rate : {0.0, 512.0, 1.2 * 1024 * 1024, 340.0 * 1024, 88.0 * 1024 * 1024}) {
            const StatusItemIcon icon = StatusItemIcon::of(sample(-55, rate, rate * 7), true);
            QVERIFY(icon != StatusItemIcon::of(sample(-55, rate, rate * 7), false));
            icon.draw(22).save(
                QStringLiteral("tst_StatusItem-icons/rates%1.png").arg(qint64(rate)));
        }
    }
};

QTEST_MAIN(tst_StatusItem)
#include "tst_StatusItem.moc"
