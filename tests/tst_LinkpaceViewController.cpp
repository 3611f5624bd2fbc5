// SPDX-License-Identifier: GPL-3.0-or-later
#include "Basics/OutsideText.h"
#include "ConsoleCapture.h"
#include "History/HistoryStore.h"
#include "Link/LinkSampler.h"
#include "Link/NetworkInfo.h"
#include "MainWindow/KnownBSSIDs.h"
#include "MainWindow/LinkpaceViewController.h"
#include "Platform/AutoLogin.h"
#include "Platform/DesktopNotifications.h"
#include "Platform/UsageReporter.h"
#include "Platform/UserDefaults.h"
#include "PrivateBus.h"
#include "Rating/RatingViewController.h"
#include "Resources/Resources.h"
#include "SceneClient.h"
#include "ScriptedCounters.h"
#include "SpeedTest/SpeedTestByOokla.h"
#include "TestNotificationService.h"
#include "ValueLook.h"
#include "Widgets/ApplicationWindows.h"
#include "Widgets/ConfirmAlert.h"
#include "Wifi/WifiBackend.h"
#include "Wifi/WifiClient.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMainWindow>
#include <QMutex>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QWaitCondition>

#include <limits>

using namespace Linkpace;

namespace {

// A network's list in the settings file: under its name's bytes, hex-encoded.
QString knownBSSIDsKey(const QByteArray &ssid)
{
    // Built by the same helper the code under test must use, so the tests read the list where it
    // is actually stored.
    return UserDefaults::outsideTextKey(QStringLiteral("KnownBSSIDs"), ssid);
}

// A joined link with fixed signal values; the raw name stays in ssidData, and ssid is its UTF-8
// decoding, which may lose bytes that are not valid UTF-8.
WifiLink homeLink(const QByteArray &ssid, const QString &bssid)
{
    WifiLink link;
    link.ssidData = ssid;
    link.ssid = QString::fromUtf8(ssid);
    link.bssid = bssid;
    link.rssiValue = -48;
    link.noiseMeasurement = -92;
    link.transmitRate = 866.7;
    return link;
}

// A radio the test sets: the joined link, the networks a scan finds, scans that fail or wait
// until the test lets them go.
class TestRadio final : public WifiBackend
{
public:
    std::optional<QString> defaultInterfaceName() override { return QStringLiteral("wlan0"); }
    std::optional<QString> hardwareAddress(const QString &) override
    {
        return QStringLiteral("02:00:00:00:00:01");
    }
    bool powerOn(const QString &) override { return true; }
    // Every member is read and written under the mutex because scans and readings run on other
    // threads while the test changes the radio from the main thread.
    std::optional<WifiLink> link(const QString &) override
    {
        QMutexLocker locker(&m_mutex);
        return m_link;
    }
    // The scan is counted and its thread recorded before the hold, so a test can see a scan that
    // has begun and is still blocked.
    std::optional<QList<WifiNetwork>> scan(const QString &, QString *error) override
    {
        QMutexLocker locker(&m_mutex);
        ++m_scans;
        m_scanThreads.append(QThread::currentThread());
        // Loops because a wait can wake without hold(false); waiting releases the mutex, so
        // setters and getters still work meanwhile.
        while (m_held)
            m_released.wait(&m_mutex);
        // A set error wins: the scan fails with that text even when networks are set.
        if (!m_scanError.isEmpty()) {
            *error = m_scanError;
            return std::nullopt;
        }
        return m_networks;
    }
    std::optional<QList<WifiNetwork>> cachedScanResults(const QString &) override
    {
        return std::nullopt;
    }
    // Claims to watch the link without ever reporting a change.
    bool watchLink(QThread *, std::function<void(const QString &)>, QString *) override
    {
        return true;
    }
    void stopWatchingLink() override { }

    void setLink(const std::optional<WifiLink> &link)
    {
        QMutexLocker locker(&m_mutex);
        m_link = link;
    }
    // Replaces the networks every later scan returns; an empty error means scans succeed.
    void setNetworks(const QList<QByteArray> &names, const QString &error = {})
    {
        QMutexLocker locker(&m_mutex);
        m_networks.clear();
        for (const QByteArray &name : names) {
            WifiNetwork network;
            network.ssidData = name;
            network.ssid = QString::fromUtf8(name);
            m_networks.append(network);
        }
        m_scanError = error;
    }
    // Wakes every blocked scan so each re-checks m_held; hold(false) lets them all finish.
    void hold(bool held)
    {
        QMutexLocker locker(&m_mutex);
        m_held = held;
        m_released.wakeAll();
    }
    int scans() const
    {
        QMutexLocker locker(&m_mutex);
        return m_scans;
    }
    QList<QThread *> scanThreads() const
    {
        QMutexLocker locker(&m_mutex);
        return m_scanThreads;
    }

private:
    // Mutable so the const getters can lock it too.
    mutable QMutex m_mutex;
    QWaitCondition m_released;
    std::optional<WifiLink> m_link;
    QList<WifiNetwork> m_networks;
    QString m_scanError;
    bool m_held = false;
    int m_scans = 0;
    QList<QThread *> m_scanThreads;
};

// A scanner window as the scanner's own will be: it asks before closing (here the test answers)
// and says wifiInspectorClosed once per confirmed close.
class TestInspector final : public QWidget
{
    Q_OBJECT

public:
    // When set, closeEvent ignores the close and the window stays.
    bool refuse = false;

Q_SIGNALS:
    void wifiInspectorClosed();

protected:
    // The notice is sent only for a close that is accepted, so a refused close never tells the
    // controller the window went.
    void closeEvent(QCloseEvent *event) override
    {
        if (refuse) {
            event->ignore();
            return;
        }
        Q_EMIT wifiInspectorClosed();
        event->accept();
    }
};

// A fresh world for one main window: settings, autostart folder, usage file and history store in
// a temporary folder, a private session bus, a radio and the link sampler over it, and a
// speed-test engine that asks nothing of the network.
struct World
{
    // Declared first: members are made in declaration order, and the settings, usage file and
    // history below are built from paths inside this folder; it is also destroyed last.
    QTemporaryDir dir;
    PrivateBus bus;
    UserDefaults defaults {dir.filePath("config/Linkpace.ini")};
    UsageReporter reporter {dir.filePath("data/usage.jsonl")};
    // Null when a scene file is given, so tests that set the radio must use the default World.
    std::shared_ptr<TestRadio> radio;
    std::unique_ptr<WifiClient> wifi;
    // Handed to networkInfo as a unique_ptr in the constructor; the raw pointer remains so the
    // answers can still be set.
    ScriptedCounters *counters = new ScriptedCounters;
    // Declared after wifi and counters because its initializer uses both; the sampler after it for
    // the same reason.
    NetworkInfo networkInfo;
    LinkSampler sampler;
    DesktopNotifications notifications {bus.connect("app")};
    HistoryStore history {dir.filePath("data/linkpace.sqlite")};
    std::unique_ptr<SpeedTestByOokla> engine;
    // What the controller is told when it asks whether a tray is there.
    bool trayHost = true;
    // Each status item setup the controller asks for, with the name it gave.
    QList<std::optional<QString>> statusItemSetups;
    // Empty unless a test fills in a factory before calling window().
    LinkpaceViewController::Factories factories;

    // Over a scene file, or else over the test's radio.
    explicit World(const QString &scene = {})
        : radio(scene.isEmpty() ? std::make_shared<TestRadio>() : nullptr)
        , wifi(scene.isEmpty() ? std::make_unique<WifiClient>(radio) : sceneClient(scene))
        , networkInfo(std::unique_ptr<InterfaceCounters>(counters), std::nullopt, wifi.get())
        , sampler(networkInfo, wifi.get())
    {
        // One readable counters answer for the first sample.
        counters->answers = {uplink(1000, 500)};
        reporter.start("test-secret", {UsageReporter::Service::Analytics});
        // The public-address and speed-test endpoints are emptied before the engine is made, since
        // the engine reads its settings from these defaults.
        defaults.set("Endpoints/publicAddressUrl", "");
        for (const char *key :
             {"speedtestConfigUrl", "speedtestServersUrl", "speedtestServersStaticUrl"})
            defaults.set(QStringLiteral("Endpoints/") + key, "");
        SpeedTestByOokla::Environment environment;
        environment.home = QDir(dir.path());
        environment.settings = &defaults;
        engine = std::make_unique<SpeedTestByOokla>(environment);
    }

    // The destructor body runs before any member is destroyed, so background tasks on the global
    // pool, such as scans, finish while the radio and client they use still exist.
    ~World() { QThreadPool::globalInstance()->waitForDone(); }

    LoginItem loginItem() const
    {
        // The autostart entry goes to a folder inside the temporary directory.
        return LoginItem("/opt/Linkpace/linkpace", dir.filePath("config/autostart"));
    }

    // The main window with its content, shown once the first sample is in.
    std::unique_ptr<QMainWindow> window(bool show = true)
    {
        auto window = std::make_unique<QMainWindow>();
        // The services the controller is built from: the Wi-Fi, network, sampler, settings, login
        // item, notifications and speed-test engine, then the usage reporter, a recorder for
        // status item setups, the tray-host answer, the factories, the history store and a maker
        // of fresh counters.
        LinkpaceViewController::Services services {
            {wifi.get(), &networkInfo, &sampler, &defaults, loginItem(), &notifications,
             engine.get()},
            &reporter,
            [this](const std::optional<QString> &name) { statusItemSetups.append(name); },
            [this] { return trayHost; },
            factories,
            &history,
            [] { return std::make_unique<ScriptedCounters>(); },
        };
        window->setCentralWidget(LinkpaceViewController::fromStoryboard(services, window.get()));
        // Started only after the controller exists, so the controller is there for the first
        // sample.
        sampler.start();
        if (show) {
            // The spy is set up before waiting so the first sample cannot be missed.
            QSignalSpy sampled(&sampler, &LinkSampler::sampled);
            sampled.wait();
            window->show();
        }
        return window;
    }

    // Reads the usage file line by line; a line that is empty or not a JSON object gives an empty
    // object and is skipped, so the trailing newline adds no event.
    QStringList usageEvents() const
    {
        QFile file(reporter.path());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList events;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QJsonObject event = QJsonDocument::fromJson(line).object();
            if (!event.isEmpty())
                events << event.value("event").toString();
        }
        return events;
    }

    // An absent list reads as an empty string.
    QString knownList(const QByteArray &ssid) const
    {
        return defaults.stringForKey(knownBSSIDsKey(ssid)).value_or(QString());
    }
};

LinkpaceViewController *controllerOf(const std::unique_ptr<QMainWindow> &window)
{
    return qobject_cast<LinkpaceViewController *>(window->centralWidget());
}

// Outlets are found by object name, anywhere below the controller.
QLabel *label(LinkpaceViewController *controller, const char *outlet)
{
    return controller->findChild<QLabel *>(QLatin1String(outlet));
}

QAbstractButton *button(LinkpaceViewController *controller, const char *outlet)
{
    return controller->findChild<QAbstractButton *>(QLatin1String(outlet));
}

QString text(LinkpaceViewController *controller, const char *outlet)
{
    return label(controller, outlet)->text();
}

// The explorer title begins with four spaces before the caption.
const QString kExplore = QStringLiteral("    Explore Wi-Fi:");

// The look for servers that the window starts ends on another thread, and its end changes the
// panel's status line: its text, its height and its spinner. A test that measures the layout
// waits for it, and for the layout it asks for.
bool lookForServersEnded(LinkpaceViewController *controller)
{
    // No spinner yet, or one still showing, means the look has not ended.
    const auto *spinner = controller->findChild<QWidget *>("serverUpdatingProgress");
    if (!spinner || !spinner->isHidden())
        return false;
    // Carries out the layout requests still queued, so sizes measured after a true answer reflect
    // the final status line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return true;
}

} // namespace

class tst_LinkpaceViewController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Translations are installed once, before the first test, so every caption compared below
    // comes through them.
    void initTestCase() { Resources::installTranslations(*qApp); }

    void everyOutletIsThere()
    {
        World world;
        // Not shown, so the outlets are checked before any sample arrives.
        auto window = world.window(false);
        LinkpaceViewController *controller = controllerOf(window);
        // The outlets keep their names: tests, style sheets and accessibility tools find them.
        const char *const outlets[] = {
            "securityLabel",
            "securityValue",
            "PHYLabel",
            "PHYValue",
            "localIPLabel",
            "localIPValue",
            "gatewayIPLabel",
            "gatewayIPValue",
            "publicIPLabel",
            "publicIPValue",
            "macaddressLabel",
            "macaddressValue",
            "RSSILabel",
            "RSSIValue",
            "noiseLabel",
            "noiseValue",
            "bandLabel",
            "bandValue",
            "channelLabel",
            "channelValue",
            "pingLabel",
            "downloadLabel",
            "uploadLabel",
            "countryLabel",
            "countryValue",
            "BSSIDLabel",
            "BSSIDValue",
            "TXRateLabel",
            "TXRateValue",
            "widthLabel",
            "widthValue",
            "DNSLabel",
            "DNSValue",
            "displayWifiStatusBar",
            "serverStatusLabel",
            "serverUpdatingProgress",
            "downloadChart",
            "uploadChart",
            "startSpeedTestButton",
            "pingResultLable",
            "downloadResultLable",
            "uploadResultLable",
            "historyButton",
            "displayLinkpaceStatusBar",
            "checkPhishingWifiButton",
            "wifiExplorerButton",
            "refreshButton",
            "adContainer",
            "referiOS",
            "startButton",
        };
        // The outlet's name is the failure message, naming the one that is missing.
        for (const char *outlet : outlets)
            QVERIFY2(controller->findChild<QWidget *>(QLatin1String(outlet)), outlet);
        QVERIFY(controller->findChild<QWidget *>("adContainer")->isHidden());
    }

    void details_data()
    {
        // values holds "outlet=text" pairs: "securityValue=WPA2/WPA3 Personal" splits at the first
        // '=' into the outlet securityValue and the text WPA2/WPA3 Personal.
        QTest::addColumn<QString>("scene");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("values"); // outlet=text
        QTest::addColumn<QString>("explorer");
        // The title is the joined network's name as displayText shows it; the explorer title
        // starts with the caption, that name and ", ".
        QTest::newRow("joined") << LINKPACE_SOURCE_DIR "/scenes/demo-home.json"
                                << displayText("Lindgren-Home")
                                << QStringList {"securityValue=WPA2/WPA3 Personal",
                                                "PHYValue=802.11ac",
                                                "BSSIDValue=3c:37:86:10:20:31",
                                                "macaddressValue=02:6c:70:00:00:01",
                                                "RSSIValue=-48 dBm",
                                                "noiseValue=-92 dBm",
                                                "TXRateValue=866.7 Mbps",
                                                "channelValue=36",
                                                "bandValue=5 GHz",
                                                "widthValue=80 MHz",
                                                "securityLabel=Security",
                                                "localIPLabel=Local IP"}
                                << kExplore + " " + displayText("Lindgren-Home") + ", ";
        // Not joined: no title, and every link value blank; the explorer title is the caption
        // alone.
        QTest::newRow("not joined")
            << LINKPACE_FIXTURES "/scenes/not-joined.json"
            << "" << QStringList {"securityValue=", "PHYValue=",   "BSSIDValue=",
                                  "RSSIValue=",     "noiseValue=", "TXRateValue=",
                                  "channelValue=",  "bandValue=",  "widthValue="}
            << kExplore + " ";
        // No Wi-Fi interface: its address and link values are blank too.
        QTest::newRow("no interface")
            << LINKPACE_FIXTURES "/scenes/no-interface.json"
            << ""
            << QStringList {"macaddressValue=", "RSSIValue=", "noiseValue=", "TXRateValue=",
                            "channelValue="}
            << kExplore + " "; // the caption alone, as before any scan
    }

    void details()
    {
        QFETCH(QString, scene);
        QFETCH(QString, title);
        QFETCH(QStringList, values);
        QFETCH(QString, explorer);
        World world(scene);
        auto window = world.window();
        LinkpaceViewController *controller = controllerOf(window);
        // Set up before the refresh so the title update it causes is caught.
        QSignalSpy scanned(controller, &LinkpaceViewController::explorerButtonTitleUpdated);
        // Whatever stood there before, an unknown value leaves nothing.
        for (const QString &value : values) {
            // Only value labels are primed with "before", so an empty value after the refresh
            // proves the refresh cleared it rather than leaving old text.
            if (value.section('=', 0, 0).endsWith("Value"))
                label(controller, value.section('=', 0, 0).toLatin1())->setText("before");
        }
        controller->refreshWifiDetails();
        QCOMPARE(window->windowTitle(), title);
        for (const QString &value : values)
            QCOMPARE(text(controller, value.section('=', 0, 0).toLatin1()), value.section('=', 1));
        // The explorer title follows a scan that ends later on another thread.
        QVERIFY(scanned.wait());
        QVERIFY(controller->explorerTitle().startsWith(explorer));
        if (scene.endsWith("demo-home.json"))
            QCOMPARE(controller->explorerTitle().count(", "), 13);
        else
            QCOMPARE(controller->explorerTitle(), explorer);
        // The button carries the caption without the title's leading spaces.
        QVERIFY(button(controller, "wifiExplorerButton")->text().contains("Explore Wi-Fi:"));
    }

    // Names from the air: shown as they are, never as markup, a mnemonic or a placeholder.
    // Captions are in before the first show sizes the window, so it does not grow (and draw
    // everything again) right after it appeared; the scene's values fit the value columns.
    void theWindowKeepsTheSizeItShowsWith()
    {
        World world(LINKPACE_SOURCE_DIR "/scenes/demo-home.json");
        auto window = world.window(false);
        LinkpaceViewController *controller = controllerOf(window);
        QCOMPARE(text(controller, "securityLabel"), "Security");
        window->show();
        // The size taken straight after show(), before the window is even exposed.
        const QSize shown = window->size(); // what the first frame is drawn with
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTRY_COMPARE(text(controller, "channelValue"), "36");
        // Lets the layout requests of the arriving values run before the size is compared again.
        QCoreApplication::processEvents(); // the layout's requests
        QCOMPARE(window->size(), shown);
    }

    void hostileNames()
    {
        World world;
        // Markup, an ampersand, Qt's "[*]" title placeholder, a format argument, a control byte,
        // the UTF-8 bytes of U+202E and an invalid byte, all in one name.
        const QByteArray ssid = "<b>R&D [*] %1\x01\xe2\x80\xae\xff";
        world.radio->setLink(homeLink(ssid, "3c:37:86:10:20:31"));
        world.radio->setNetworks({"A&B", ssid});
        auto window = world.window();
        LinkpaceViewController *controller = controllerOf(window);
        QSignalSpy scanned(controller, &LinkpaceViewController::explorerButtonTitleUpdated);
        QVERIFY(scanned.wait());
        const QString shown = displayText(QString::fromUtf8(ssid));
        QVERIFY(!shown.contains(QChar(0x202e)) && shown.contains("\\u{1}"));
        // A lone "[*]" in a window title is taken as the modified marker; doubled to "[*][*]" it
        // is shown literally.
        QCOMPARE(window->windowTitle(), QString(shown).replace("[*]", "[*][*]"));
        QVERIFY(window->windowTitle().contains("[*][*]"));
        // Each scanned name appears through displayText, in scan order, each followed by ", ".
        QCOMPARE(controller->explorerTitle(),
                 kExplore + " " + displayText("A&B") + ", " + shown + ", ");
        // On the button '&' is doubled, so it shows as a character instead of making a mnemonic.
        QVERIFY(button(controller, "wifiExplorerButton")->text().contains("A&&B"));
        // The tooltip is rich text: caption and names one per line, each name HTML-escaped.
        QCOMPARE(button(controller, "wifiExplorerButton")->toolTip(),
                 "<p>Explore Wi-Fi:<br>" + displayText("A&B").toHtmlEscaped() + "<br>"
                     + shown.toHtmlEscaped() + "</p>");
    }

    // A taller window gives its height to the speed charts, not to the options' check boxes.
    void extraHeightGoesToTheCharts()
    {
        World world;
        auto window = world.window();
        LinkpaceViewController *controller = controllerOf(window);
        QWidget *chart = controller->findChild<QWidget *>("downloadChart");
        QWidget *options = controller->findChild<QWidget *>("optionsBox");
        // Waits until the window has reached its minimum height, so the heights below are measured
        // after the first layout.
        QTRY_VERIFY(window->height() >= window->minimumSizeHint().height());
        const int chartHeight = chart->height();
        const int optionsHeight = options->height();
        window->resize(window->width(), window->height() + 200);
        // Of the 200 extra pixels, at least 60 reach the download chart, while the options box
        // keeps its height exactly.
        QTRY_VERIFY(chart->height() >= chartHeight + 60);
        QCOMPARE(options->height(), optionsHeight);
    }

    // A platform theme's larger font is in place before the window opens: fitted to the screen as
    // the program opens it, the window still shows every value and caption whole (its value
    // columns' fixed minimums are narrower than the values then).
    void aLargerFontFromTheStartKeepsTextsWhole()
    {
        const QFont before = QApplication::font();
        // Restores the application font however the test ends, so later tests run with the usual
        // font.
        const auto restore = qScopeGuard([before] { QApplication::setFont(before); });
        QFont larger = before;
        // 1.6 times the platform's size.
        larger.setPointSizeF(before.pointSizeF() * 1.6);
        QApplication::setFont(larger);
        World world(LINKPACE_SOURCE_DIR "/scenes/demo-home.json");
        auto window = world.window(false);
        // Sized for the screen before the first show, as at program start.
        fitOnScreen(window.get());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        LinkpaceViewController *controller = controllerOf(window);
        QTRY_COMPARE(text(controller, "channelValue"), "36");
        // Every visible label with unwrapped text must be at least as wide as its text; wrapped
        // labels may use several lines and are skipped.
        for (QLabel *label : controller->findChildren<QLabel *>()) {
            if (!label->isVisibleTo(window.get()) || label->text().isEmpty() || label->wordWrap())
                continue;
            const int advance = label->fontMetrics().horizontalAdvance(label->text());
            QTRY_VERIFY2(label->contentsRect().width() >= advance,
                         qPrintable(label->objectName() + ": " + label->text()));
        }
    }

    // A platform theme sets its font once the window is up: the window lays itself out anew, and
    // every value and caption still shows whole.
    void aLargerFontLaterKeepsTextsWhole()
    {
        World world(LINKPACE_SOURCE_DIR "/scenes/demo-home.json");
        auto window = world.window();
        LinkpaceViewController *controller = controllerOf(window);
        QTRY_COMPARE(text(controller, "channelValue"), "36");
        const QFont before = QApplication::font();
        const auto restore = qScopeGuard([before] { QApplication::setFont(before); });
        QFont larger = before;
        larger.setPointSizeF(before.pointSizeF() * 1.6);
        QApplication::setFont(larger);
        // Waits until the window has grown to the minimum the larger font needs.
        QTRY_VERIFY(window->width() >= window->minimumSizeHint().width()
                    && window->height() >= window->minimumSizeHint().height());
        const QList<QLabel *> labels = controller->findChildren<QLabel *>();
        // More than twenty labels, so the loop below really checks the panel.
        QVERIFY(labels.size() > 20);
        for (QLabel *label : labels) {
            if (!label->isVisibleTo(window.get()) || label->text().isEmpty() || label->wordWrap())
                continue;
            const int advance = label->fontMetrics().horizontalAdvance(label->text());
            // The label's size hint already asks for the whole text; its width then follows in the
            // layout.
            QVERIFY2(label->sizeHint().width() >= advance, qPrintable(label->objectName()));
            QTRY_VERIFY2(label->contentsRect().width() >= advance, qPrintable(label->objectName()));
        }
    }

    // The values and the speed test's captions become selectable where the pointer goes, without
    // moving or redrawing a pixel; a drag then selects.
    void valuesSelectableWhereThePointerGoes_data()
    {
        QTest::addColumn<QString>("outlet");
        QTest::newRow("BSSID") << "BSSIDValue";
        QTest::newRow("DNS, two lines") << "DNSValue";
        QTest::newRow("a figure's caption") << "downloadLabel";
        QTest::newRow("server status, wrapped") << "serverStatusLabel";
        QTest::newRow("history") << "historyButton";
    }
    void valuesSelectableWhereThePointerGoes()
    {
        QFETCH(QString, outlet);
        World world(LINKPACE_SOURCE_DIR "/scenes/demo-home.json");
        auto window = world.window();
        LinkpaceViewController *controller = controllerOf(window);
        QTRY_COMPARE(text(controller, "channelValue"), "36");
        QTRY_VERIFY(lookForServersEnded(controller));
        QLabel *value = label(controller, qPrintable(outlet));
        QVERIFY(value && !value->text().isEmpty());
        // Before the pointer comes, the text is not selectable.
        QVERIFY(!value->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
        // The look before hovering, to prove that hovering changes no pixel.
        const QImage before = value->grab().toImage();
        const QRect geometry = value->geometry();

        // Two pixels in from the left, halfway down.
        QTest::mouseMove(value, QPoint(2, value->height() / 2));
        // Exactly one flag: selection by mouse, with no keyboard or link interaction added.
        QTRY_COMPARE(value->textInteractionFlags(), Qt::TextSelectableByMouse);
        QCOMPARE(value->geometry(), geometry);
        QCOMPARE(value->grab().toImage(), before);

        // Half a line down, so the drag runs through the first line of text.
        const int line = value->fontMetrics().height() / 2;
        QTest::mousePress(value, Qt::LeftButton, {}, QPoint(1, line));
        QTest::mouseMove(value, QPoint(value->width() - 1, line));
        QTest::mouseRelease(value, Qt::LeftButton, {}, QPoint(value->width() - 1, line));
        // Pressing at x 1 and releasing at the far right selects part of the text.
        QVERIFY(value->hasSelectedText());
    }

    // Thousands of names: the button shows what fits, the tooltip the first twenty, one a line,
    // and how many more there are; the window keeps its size, whichever font draws the names'
    // invisible direction marks (one that lacks them leaves them to a fallback font of other
    // metrics).
    void aLongExplorerTitleIsElided_data()
    {
        // An empty family keeps the application's own font.
        QTest::addColumn<QString>("family");
        QTest::newRow("default font") << QString();
        QTest::newRow("DejaVu Sans") << "DejaVu Sans";
        QTest::newRow("Noto Sans") << "Noto Sans";
    }

    void aLongExplorerTitleIsElided()
    {
        QFETCH(QString, family);
        const QFont before = QApplication::font();
        const auto restore = qScopeGuard([before] { QApplication::setFont(before); });
        if (!family.isEmpty())
            QApplication::setFont(QFont(family, before.pointSize()));
        World world;
        world.radio->setLink(homeLink("Home", "3c:37:86:10:20:31"));
        auto window = world.window();
        LinkpaceViewController *controller = controllerOf(window);
        QSignalSpy scanned(controller, &LinkpaceViewController::explorerButtonTitleUpdated);
        QVERIFY(scanned.wait());
        QTRY_VERIFY(lookForServersEnded(controller));
        QTRY_VERIFY(window->width() >= window->minimumSizeHint().width());
        const QSize size = window->size();
        const QSize least = window->minimumSizeHint();
        QList<QByteArray> names;
        // 2000 names, from Network-0 to Network-1999.
        for (int i = 0; i < 2000; ++i)
            names << "Network-" + QByteArray::number(i);
        world.radio->setNetworks(names);
        // Asks for a new scan; the title is complete once it ends with the last name.
        controller->updateExplorerButtonTitle();
        QTRY_VERIFY(controller->explorerTitle().endsWith(displayText("Network-1999") + ", "));
        QAbstractButton *explorer = button(controller, "wifiExplorerButton");
        // Elision keeps the names' direction isolates, which take no room.
        QVERIFY(QString(explorer->text())
                    .remove(QChar(0x2068))
                    .remove(QChar(0x2069))
                    .endsWith(QChar(0x2026)));
        // The elided text fits within the button's width.
        QVERIFY(explorer->fontMetrics().horizontalAdvance(explorer->text()) <= explorer->width());
        const QString tip = explorer->toolTip();
        QVERIFY(tip.startsWith("<p>Explore Wi-Fi:<br>" + displayText("Network-0") + "<br>"));
        QVERIFY(tip.contains("<br>" + displayText("Network-19") + "<br>"));
        QVERIFY(!tip.contains("Network-20"));
        // 2000 names minus the 20 listed leaves 1980, written as the locale writes numbers.
        QVERIFY(tip.endsWith("<br>and " + QLocale().toString(1980) + " more</p>"));
        // One <br> after the caption and one after each of the twenty names: 21.
        QCOMPARE(tip.count("<br>"), 21);
        // Neither the window's minimum nor its size changed with the long title.
        QCOMPARE(window->minimumSizeHint(), least);
        QCOMPARE(window->size(), size);
    }

    // Outside values (the country code, the public address) sit on their captions' line
    // whichever font is in use, though one without the invisible marks that isolate outside text
    // leaves them to a fallback font with a taller line.
    void outsideValuesKeepTheFontsLine_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("DejaVu Sans") << "DejaVu Sans";
        QTest::newRow("Noto Sans") << "Noto Sans";
    }

    void outsideValuesKeepTheFontsLine()
    {
        QFETCH(QString, family);
        const QFont before = QApplication::font();
        const auto restore = qScopeGuard([before] { QApplication::setFont(before); });
        // The family under test at the application's point size.
        QApplication::setFont(QFont(family, before.pointSize()));
        World world;
        WifiLink link = homeLink("Home", "3c:37:86:10:20:31");
        // The link's country code fills the countryValue outlet.
        link.countryCode = QStringLiteral("DE");
        world.radio->setLink(link);
        auto window = world.window();
        LinkpaceViewController *controller = controllerOf(window);
        QTRY_VERIFY(!label(controller, "countryValue")->text().isEmpty());
        // Called directly as the engine would, giving the public address and the provider name.
        controller->speedTestDidReceiveClientInfo("203.0.113.1", "Example ISP");
        // Lays out the new values before they are compared.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const std::tuple<const char *, const char *, QString> values[] = {
            {"countryValue", "countryLabel", "DE"},
            {"publicIPValue", "publicIPLabel", "203.0.113.1"},
        };
        for (const auto &[value, caption, bare] : values) {
            // compareWithBareText is checked against each value's caption and its bare text.
            compareWithBareText(label(controller, value), label(controller, caption), bare);
            // A failing comparison inside a helper ends only that helper, so the test checks for
            // failure itself and stops, naming the value that failed.
            if (QTest::currentTestFailed())
                QFAIL(value);
        }
    }

    void aFailedScanListsNoNetwork()
    {
        World world;
        world.radio->setLink(homeLink("Home", "3c:37:86:10:20:31"));
        // Networks are set, but the error makes the scan fail.
        world.radio->setNetworks({"A"}, "Device or resource busy");
        // Capture starts before the window, so the scan's message is caught.
        ConsoleCapture console;
        auto window = world.window();
        LinkpaceViewController *controller = controllerOf(window);
        QSignalSpy scanned(controller, &LinkpaceViewController::explorerButtonTitleUpdated);
        QVERIFY(scanned.wait());
        // A failed scan lists nothing: just the caption.
        QCOMPARE(controller->explorerTitle(), kExplore + " ");
        QVERIFY(console.lines().contains(
            "Ooops!  Something went wrong with wifi scan: Device or resource busy"));
    }

    // The scan runs off the main thread; requests while it runs fold into one more scan.
    void theScanRunsOffTheMainThread()
    {
        World world;
        world.radio->setLink(homeLink("Home", "3c:37:86:10:20:31"));
        world.radio->setNetworks({"A", "B"});
        // Every scan blocks until hold(false).
        world.radio->hold(true);
        auto window = world.window();
        LinkpaceViewController *controller = controllerOf(window);
        QSignalSpy scanned(controller, &LinkpaceViewController::explorerButtonTitleUpdated);
        // The first scan has started and is now blocked.
        QTRY_COMPARE(world.radio->scans(), 1);
        // The main thread goes on meanwhile: the details come in, more requests arrive.
        QTRY_COMPARE(text(controller, "BSSIDValue"), "3c:37:86:10:20:31");
        // Two more requests while that scan runs: they must fold into a single further scan.
        controller->updateExplorerButtonTitle();
        controller->refreshWifiDetails();
        // Nothing has reached the title while the scan is held.
        QCOMPARE(scanned.size(), 0);
        world.radio->hold(false);
        QTRY_COMPARE(scanned.size(), 2);
        // Two scans in all: the blocked one and the one the two requests folded into; each ends
        // with one signal.
        QCOMPARE(world.radio->scans(), 2);
        QCOMPARE(controller->explorerTitle(),
                 kExplore + " " + displayText("A") + ", " + displayText("B") + ", ");
        // Every scan ran on a thread other than the main one.
        for (QThread *thread : world.radio->scanThreads())
            QVERIFY(thread != QThread::currentThread());
    }

    void aRoamToANewAccessPointWarns_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("known"); // after the answer
        // Trusting appends the access point that was warned about, 41, not the 99 joined by the
        // time of the answer.
        QTest::newRow("trust: the access point warned about")
            << "TRUST_ACTION"
            << "3c:37:86:10:20:31;3c:37:86:10:20:41";
        // Marking it suspicious leaves the list as it was.
        QTest::newRow("suspicious: nothing") << "SUSPICIOUS_ACTION"
                                             << "3c:37:86:10:20:31";
    }

    // The first sighting of a name is recorded silently; another access point of it warns, the
    // next warning takes the earlier one back, and an answer goes to the access point warned
    // about, not the one joined by then.
    void aRoamToANewAccessPointWarns()
    {
        QFETCH(QString, answer);
        QFETCH(QString, known);
        World world;
        // A notification service on the private bus that supports actions and bodies and records
        // what it is asked to show.
        TestNotificationService service(world.bus.connect("notifications"), {"actions", "body"});
        // Markup and an ampersand in the name, for the notification's summary.
        const QByteArray ssid = "Home <i>&";
        world.radio->setLink(homeLink(ssid, "3c:37:86:10:20:31"));
        // Only with this setting on are access points recorded and checked.
        world.defaults.set("checkPhishingWifi", true);
        auto window = world.window();
        LinkpaceViewController *controller = controllerOf(window);
        // The first sample records the joined access point with no warning.
        QTRY_COMPARE(world.knownList(ssid), "3c:37:86:10:20:31");
        // Nothing is stored under the bare name: only the list under its encoded key.
        QCOMPARE(world.defaults.stringForKey(QString::fromUtf8(ssid)), std::nullopt);

        world.radio->setLink(homeLink(ssid, "3c:37:86:10:20:41"));
        // The sampler must have read the new access point before the refresh can see it.
        world.sampler.sampleNow();
        QTRY_COMPARE(world.sampler.latest().link->bssid,
                     std::optional<QString>("3c:37:86:10:20:41"));
        controller->refreshWifiDetails(); // as the application delegate does after the change
        QTRY_COMPARE_WITH_TIMEOUT(service.shown().size(), 1, 5000);
        const auto warning = service.shown().constFirst();
        QCOMPARE(warning.summary, "New access point for " + displayText(QString::fromUtf8(ssid)));
        // The body lists the access points already known and the one joined now, one per line.
        QCOMPARE(warning.body,
                 "Access points seen before: 3c:37:86:10:20:31\nJoined now: 3c:37:86:10:20:41");
        // Action keys alternate with their labels: trust, then suspicious.
        QCOMPARE(warning.actions,
                 (QStringList {"TRUST_ACTION", "Trust it", "SUSPICIOUS_ACTION", "Suspicious"}));
        QCOMPARE(world.knownList(ssid), "3c:37:86:10:20:31"); // a warning records nothing

        // Refreshed again: the earlier warning goes, one new one comes.
        controller->refreshWifiDetails();
        // The first warning, number 1, is taken back before the new one appears.
        QTRY_COMPARE(service.closed(), QList<uint> {1});
        QTRY_COMPARE_WITH_TIMEOUT(service.shown().size(), 2, 5000);

        // The link moves on before the answer.
        world.radio->setLink(homeLink(ssid, "3c:37:86:10:20:99"));
        // The link moves on to 99 before the answer arrives.
        world.sampler.sampleNow();
        QSignalSpy answers(&world.notifications, &DesktopNotifications::actionInvoked);
        // Answers on the second notification, the one still showing.
        service.click(2, answer);
        // Waits for the application's notifications to report the action.
        QVERIFY(answers.wait());
        QCOMPARE(world.knownList(ssid), known);
    }

    // A notification service slow to answer holds nothing up: the window goes on while it is
    // asked, and the warning comes once it answered.
    void aSlowNotificationServiceHoldsNothingUp()
    {
        World world;
        TestNotificationService service(world.bus.connect("notifications"), {"actions", "body"});
        world.radio->setLink(homeLink("Home", "3c:37:86:10:20:31"));
        world.defaults.set("checkPhishingWifi", true);
        auto window = world.window();
        QTRY_COMPARE(world.knownList("Home"), "3c:37:86:10:20:31");

        // The service takes requests but holds back its answers.
        service.holdAnswers();
        world.radio->setLink(homeLink("Home", "3c:37:86:10:20:41"));
        world.sampler.sampleNow();
        QTRY_COMPARE(world.sampler.latest().link->bssid,
                     std::optional<QString>("3c:37:86:10:20:41"));
        controllerOf(window)->refreshWifiDetails(); // as the application delegate does
        // The request has reached the service and is being held.
        QTRY_VERIFY(service.held() > 0);
        // Only now does the service answer, and the warning follows.
        service.answerHeld();
        QTRY_COMPARE_WITH_TIMEOUT(service.shown().size(), 1, 5000);
        QCOMPARE(service.shown().constFirst().body,
                 "Access points seen before: 3c:37:86:10:20:31\nJoined now: 3c:37:86:10:20:41");
    }

    void aWarningWithoutANotificationService()
    {
        World world;
        world.radio->setLink(homeLink("Home", "3c:37:86:10:20:41"));
        // A list with 31 while the link reports 41: the first check already finds a new access
        // point.
        world.defaults.set(knownBSSIDsKey("Home"), "3c:37:86:10:20:31");
        world.defaults.set("checkPhishingWifi", true);
        ConsoleCapture console;
        auto window = world.window();
        // With no notification service on the bus the warning cannot be shown and only a console
        // line reports it.
        QTRY_VERIFY(console.lines().contains("\"No permissioin for notification\""));
        // A warning that could not be shown records nothing.
        QCOMPARE(world.knownList("Home"), "3c:37:86:10:20:31");
    }

    void closing_data()
    {
        // The launch counter stored before the close; an invalid QVariant leaves the key unset.
        QTest::addColumn<QVariant>("counter"); // before the close
        QTest::addColumn<bool>("autoLogin");
        QTest::addColumn<bool>("trayText");
        QTest::addColumn<bool>("trayHost");
        QTest::addColumn<int>("answer"); // ConfirmAlert response; NoButton: no sheet expected
        QTest::addColumn<bool>("entry"); // the autostart entry exists after
        QTest::addColumn<bool>("quits");
        // answer is a ConfirmAlert response; the ordered buttons are indexed from FirstButton, so
        // Cancel is 0 and OK 1.
        constexpr int none = ConfirmAlert::NoButton, ok = ConfirmAlert::SecondButton,
                      cancel = ConfirmAlert::FirstButton;
        // No counter stored, OK on the sheet: the autostart entry appears and, with no text in the
        // tray, the application quits.
        QTest::newRow("first close, OK, nothing in the tray: quit")
            << QVariant() << false << false << true << ok << true << true;
        QTest::newRow("first close, Cancel, text in the tray: hide")
            << QVariant(0) << false << true << true << cancel << false << false;
        QTest::newRow("second close: no sheet, hide")
            << QVariant(1) << false << true << true << none << false << false;
        QTest::newRow("third close offers again")
            << QVariant(2) << false << true << true << ok << true << false;
        // With launch at login already on, no sheet is offered.
        QTest::newRow("launch at login on: no sheet")
            << QVariant(0) << true << false << true << none << true << true;
        // Text in the tray is asked for, but no tray hosts it, so the close quits.
        QTest::newRow("text in the tray but no tray: quit")
            << QVariant(1) << false << true << false << none << false << true;
        // A counter that is no number is read as 0, so the row behaves like a first close.
        QTest::newRow("not a number counts from 0")
            << QVariant("many") << false << true << true << cancel << false << false;
        // At the largest qint64 the counter is not incremented further.
        QTest::newRow("the largest counter stays")
            << QVariant(std::numeric_limits<qint64>::max()) << false << true << true << cancel
            << false << false;
    }

    void closing()
    {
        QFETCH(QVariant, counter);
        QFETCH(bool, autoLogin);
        QFETCH(bool, trayText);
        QFETCH(bool, trayHost);
        QFETCH(int, answer);
        QFETCH(bool, entry);
        QFETCH(bool, quits);
        World world;
        // Only a valid counter is written; otherwise the key stays absent.
        if (counter.isValid())
            world.defaults.set("appStartCounter", counter);
        if (autoLogin) {
            // Launch at login is switched on before the window exists.
            LoginItem item = world.loginItem();
            AutoLogin::set(true, world.defaults, item);
        }
        world.defaults.set("DisplayLinkpaceStatusBar", trayText);
        world.trayHost = trayHost;
        auto window = world.window();
        QPointer<ConfirmAlert> sheet;
        // Runs once exec() below has started its loop.
        QTimer::singleShot(0, window.get(), [&] {
            QVERIFY(!window->close()); // the window itself never closes
            sheet = window->findChild<ConfirmAlert *>("addLoginSheet");
            // A sheet must exist exactly when the row expects an answer.
            QCOMPARE(bool(sheet), answer != ConfirmAlert::NoButton);
            if (sheet) {
                // The sheet blocks only this window, not the application.
                QCOMPARE(sheet->windowModality(), Qt::WindowModal);
                QCOMPARE(sheet->text(), "Start Linkpace when you log in?");
                sheet->orderedButtons().at(answer - ConfirmAlert::FirstButton)->click();
            }
            // Queued after the close: if the close asked the application to quit, the loop ends
            // first with 0; otherwise this ends it with 1.
            QMetaObject::invokeMethod(
                qApp, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
        });
        // exec() returning 0 means the close itself quit the application.
        QCOMPARE(QCoreApplication::exec() == 0, quits);
        // Whether it quits or not, the window ends hidden.
        QVERIFY(!window->isVisible());
        QCOMPARE(world.loginItem().isEnabled(), entry);
        // The autostart entry and the AutoLogin setting must agree.
        QCOMPARE(world.defaults.boolForKey("AutoLogin"), entry);
        const qint64 before = counter.isValid() ? counter.toLongLong() : 0;
        // Each close adds one to the counter, "many" included (0 becomes 1), but the largest value
        // stays as it is.
        QCOMPARE(world.defaults.integerForKey("appStartCounter"),
                 before == std::numeric_limits<qint64>::max() ? before : before + 1);
    }

    // Quit from a menu or the session closes the window: no close of the user's, no offer.
    void quittingIsNoClose()
    {
        World world;
        auto window = world.window();
        // Quits without closing the window first.
        QTimer::singleShot(0, window.get(), [] { QCoreApplication::quit(); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!window->isVisible());
        QVERIFY(!window->findChild<ConfirmAlert *>("addLoginSheet"));
        // The counter stays 0: quitting was not counted as a close.
        QCOMPARE(world.defaults.integerForKey("appStartCounter"), 0);
    }

    // Quitting closes the other windows by their own rules first; one that refuses keeps the
    // application and the main window.
    void quittingAsksTheOtherWindows_data()
    {
        QTest::addColumn<bool>("refuse");
        QTest::newRow("closes") << false;
        QTest::newRow("refuses") << true;
    }

    void quittingAsksTheOtherWindows()
    {
        QFETCH(bool, refuse);
        World world;
        // With launch at login on, no login sheet comes between the close and the quit.
        world.defaults.set("AutoLogin", true);
        // A QPointer turns null once the inspector is deleted, so the checks below do not touch a
        // freed window.
        QPointer<TestInspector> inspector = new TestInspector; // freed once it closes
        inspector->refuse = refuse;
        // Copies the QPointer into the factory, which ties the controller's closed callback to the
        // inspector's notice.
        world.factories.inspectorWindow = [inspector](std::function<void()> closed) {
            // The inspector is the connection's context, so the connection goes when the inspector
            // does.
            connect(inspector, &TestInspector::wifiInspectorClosed, inspector, std::move(closed));
            return inspector.data();
        };
        auto window = world.window();
        controllerOf(window)->showWiFiInspectorWindow();
        QVERIFY(inspector->isVisible());
        QTimer::singleShot(0, window.get(), [&] {
            // Closing the main window quits, which first asks the other windows to close.
            window->close();
            QMetaObject::invokeMethod(
                qApp, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
        });
        // The application quits (0) only when the inspector agreed to close.
        QCOMPARE(QCoreApplication::exec() == 0, !refuse);
        QCOMPARE(window->isVisible(), refuse);
        // A refusing inspector stays visible; one that closed is gone or hidden.
        QCOMPARE(inspector && inspector->isVisible(), refuse);
    }

    void theScannerWindow()
    {
        World world;
        int made = 0;
        QPointer<TestInspector> last;
        // Counts how many inspector windows the controller has made.
        world.factories.inspectorWindow = [&](std::function<void()> closed) {
            ++made;
            last = new TestInspector;
            connect(last, &TestInspector::wifiInspectorClosed, last, std::move(closed));
            return last.data();
        };
        auto window = world.window();
        LinkpaceViewController *controller = controllerOf(window);
        controller->showWiFiInspectorWindow();
        QPointer<TestInspector> first = last;
        QVERIFY(first->isVisible());
        // A second show while it is visible only raises it.
        controller->showWiFiInspectorWindow(); // visible: only to the front
        // Hidden without the closed notice: the controller still holds it, so the next show reuses
        // it.
        first->hide(); // closed without records: the same window comes back
        controller->showWiFiInspectorWindow();
        QVERIFY(first->isVisible());
        QCOMPARE(made, 1);
        // An accepted close sends the notice; the controller drops the window and it is deleted
        // soon after.
        QVERIFY(first->close()); // confirmed: posts the notice, then goes
        QTRY_VERIFY(!first);
        controller->showWiFiInspectorWindow();
        // After a confirmed close, a new window is made.
        QCOMPARE(made, 2);
        // Four shows, four usage events, whether a window was made, raised or reused.
        QCOMPARE(world.usageEvents().count("ClickOpenInspector"), 4);
    }

    void withoutAScannerWindowNothingOpens()
    {
        World world;
        auto window = world.window();
        controllerOf(window)->showWiFiInspectorWindow();
        // With no factory no window is made, yet the click is still reported.
        QCOMPARE(controllerOf(window)->inspectorWindowController(), nullptr);
        QCOMPARE(world.usageEvents().count("ClickOpenInspector"), 1);
    }

    void theOptions()
    {
        World world;
        world.radio->setLink(homeLink("Home", "3c:37:86:10:20:31"));
        // The Wi-Fi name option starts on; the rates and phishing options start off.
        world.defaults.set("DisplayStatusBar", true);
        auto window = world.window();
        LinkpaceViewController *controller = controllerOf(window);
        QAbstractButton *name = button(controller, "displayWifiStatusBar");
        QAbstractButton *rates = button(controller, "displayLinkpaceStatusBar");
        QAbstractButton *phishing = button(controller, "checkPhishingWifiButton");
        QVERIFY(name->isChecked() && !rates->isChecked() && !phishing->isChecked());
        QCOMPARE(rates->text(), "Show the live receive and send rates in the panel");

        // Switching the name option off stores false and asks once for a status item setup with
        // the joined name.
        name->click();
        QCOMPARE(world.defaults.boolForKey("DisplayStatusBar"), false);
        QCOMPARE(world.statusItemSetups, (QList<std::optional<QString>> {"Home"}));
        phishing->click();
        // Phishing checks are now on.
        QCOMPARE(world.defaults.boolForKey("checkPhishingWifi"), true);

        // Rates on with launch at login off: the sheet, and the tray item at once.
        rates->click();
        QCOMPARE(world.defaults.boolForKey("DisplayLinkpaceStatusBar"), true);
        // Rates switched on asks for a second status item setup straight away, without waiting for
        // the sheet.
        QCOMPARE(world.statusItemSetups.size(), 2);
        auto *sheet = window->findChild<ConfirmAlert *>("addLoginSheet");
        QVERIFY(sheet);
        // OK on the sheet enables the autostart entry.
        sheet->okButton()->click();
        QVERIFY(world.loginItem().isEnabled());
        rates->click();
        QCOMPARE(world.defaults.boolForKey("DisplayLinkpaceStatusBar"), false);
        // Events in order; the name option reported none.
        QCOMPARE(world.usageEvents(),
                 (QStringList {"ClickPhishingWifi", "toggleDisplayRealTimeSpeed",
                               "RequestAddAutoStartByToggleDisplayRealTimeSpeed",
                               "toggleDisplayRealTimeSpeed"}));
        QFile usage(world.reporter.path());
        QVERIFY(usage.open(QIODevice::ReadOnly));
        const QByteArray lines = usage.readAll();
        // The rates events carry their state both ways, and the autostart request carries the
        // launch-at-login answer.
        QVERIFY(lines.contains("\"statusOn\":\"on\"") && lines.contains("\"statusOn\":\"off\""));
        QVERIFY(lines.contains("\"autoLaunch\":\"true\""));
    }

    void theRefreshButtonWaitsForItsRefresh()
    {
        World world;
        world.radio->setLink(homeLink("Home", "3c:37:86:10:20:31"));
        auto window = world.window();
        LinkpaceViewController *controller = controllerOf(window);
        QTRY_COMPARE(text(controller, "BSSIDValue"), "3c:37:86:10:20:31");
        world.radio->setLink(homeLink("Home", "3c:37:86:10:20:41"));
        QAbstractButton *refresh = button(controller, "refreshButton");
        // The button stays disabled until its refresh has finished, then shows the new access
        // point.
        refresh->click();
        QVERIFY(!refresh->isEnabled());
        QTRY_VERIFY(refresh->isEnabled());
        QCOMPARE(text(controller, "BSSIDValue"), "3c:37:86:10:20:41");
    }

    // Overlays lie over the middle of the content: the rating prompt when it is due, the
    // phone-app panel on its button (a click beside it puts it away).
    void overlays()
    {
        World world;
        // With these settings the rating prompt is due as soon as the window opens.
        world.defaults.set("testSpeedCounter", 2);
        world.defaults.set("Endpoints/storeReviewUrl", "https://127.0.0.1/review");
        // The panel has no parent; shown from its button, it becomes the controller's child.
        auto *phone = new QWidget;
        phone->resize(200, 120);
        world.factories.referiOSView = [phone] { return phone; };
        auto window = world.window();
        LinkpaceViewController *controller = controllerOf(window);
        RatingViewController *rating = controller->ratingVC();
        QVERIFY(rating && rating->isVisible());
        QCOMPARE(rating->geometry().center(), controller->rect().center());
        // Showing the prompt counts one ask.
        QCOMPARE(world.defaults.integerForKey("alreadyAskedRatingCounter"), 1);
        rating->btnClose()->click();

        button(controller, "referiOS")->click();
        QVERIFY(phone->isVisible());
        QCOMPARE(phone->parentWidget(), controller);
        QCOMPARE(phone->geometry().center(), controller->rect().center());
        window->resize(window->size() + QSize(100, 60));
        // After a resize the panel is centred again.
        QTRY_COMPARE(phone->geometry().center(), controller->rect().center());
        QTest::mouseClick(controller, Qt::LeftButton, {}, phone->geometry().center());
        // A click inside the panel leaves it open; one at the corner, beside it, puts it away.
        QVERIFY(phone->isVisible());
        QTest::mouseClick(controller, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(!phone->isVisible());
    }

    void theBannerIsMadeButNeverShown()
    {
        World world;
        QPointer<QWidget> banner;
        // Each call makes a new banner and keeps a watching pointer to it.
        world.factories.adBanner = [&banner] { return (banner = new QWidget).data(); };
        {
            auto window = world.window();
            QVERIFY(banner);
            QCOMPARE(controllerOf(window)->adBanner(), banner.data());
            // Made, but never shown and never placed in the window.
            QVERIFY(!banner->isVisible() && !banner->parentWidget());
        }
        // The banner was deleted along with the window when the inner scope ended.
        QVERIFY(!banner); // it goes with the window
    }
};

QTEST_MAIN(tst_LinkpaceViewController)
#include "tst_LinkpaceViewController.moc"
