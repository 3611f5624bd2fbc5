// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConsoleCapture.h"
#include "ScannerWorld.h"

#include "Basics/Color.h"
#include "Basics/OutsideText.h"
#include "Link/LinkSample.h"
#include "Platform/UsageReporter.h"
#include "Platform/UserDefaults.h"
#include "Resources/Resources.h"
#include "Scanner/Charts/ChartViewController.h"
#include "Scanner/Charts/NetworkDetailView.h"
#include "Scanner/Records/WifiDiscovery.h"
#include "Scanner/Sidebar/WifiFilterListViewController.h"
#include "Scanner/Table/WifiListViewController.h"
#include "Scanner/Window/HorizontalSplitViewController.h"
#include "Scanner/Window/VerticalSplitViewController.h"
#include "Scanner/Window/WiFiInspectorWindowController.h"
#include "Tray/LinkDetailTexts.h"
#include "Widgets/ApplicationWindows.h"
#include "Widgets/ConfirmAlert.h"
#include "Wifi/WifiBackend.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMutex>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSplitterHandle>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeView>

using namespace Linkpace;

namespace {

const QString kScenes = QStringLiteral(LINKPACE_FIXTURES "/scenes/");

using World = ScannerTests::ScannerWorld;
using ScannerTests::network;

// Sorted, so comparisons ignore the table's row order and duplicate names still count.
QStringList namesOf(const WifiDetailResultList &records)
{
    QStringList names;
    for (const auto &record : records)
        names << record->wifiDetail()->ssid;
    names.sort();
    return names;
}

// A drag of a split view's divider by `delta` pixels, as the user's mouse makes it.
void dragDivider(QSplitter *split, int delta)
{
    // QSplitter always hides handle 0, so handle 1 is the divider between the two panes.
    QSplitterHandle *handle = split->handle(1);
    const QPoint from = handle->rect().center();
    const QPoint to =
        split->orientation() == Qt::Horizontal ? from + QPoint(delta, 0) : from + QPoint(0, delta);
    // The events are sent straight to the handle with local and global positions, so the drag
    // works without a real pointer. The move carries the left button as held, so the handle treats
    // it as a drag.
    const auto send = [handle](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, handle->mapToGlobal(at), Qt::LeftButton, buttons, {});
        QApplication::sendEvent(handle, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    // The release reports no buttons held, as a real release does.
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}

} // namespace

class tst_WiFiInspectorWindowController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Translations are installed before any window exists, so every label text compared below
    // passes through the program's translators.
    void initTestCase() { Resources::installTranslations(*qApp); }

    // Checks a fresh window: its object name, both switch segments on, Start enabled and Stop
    // disabled, the splitter tree (sidebar | table over charts), the panes' minimum sizes, and
    // that only the sidebar and the chart pane can collapse.
    void theLayoutHoldsEveryPart()
    {
        World world;
        // window() hands over the window in an owning pointer, so it is deleted at the end of the
        // test unless released.
        auto window = world.window();
        QVERIFY(window);
        QCOMPARE(window->objectName(), "inspectorWindowController");
        QVERIFY(window->scanStateLabel() && window->indicatorProgress() && window->lockImageView());
        QVERIFY(window->panelSwitchSegment(0)->isChecked());
        QVERIFY(window->panelSwitchSegment(1)->isChecked());
        QVERIFY(window->startBarItem()->isEnabled());
        QVERIFY(!window->stopBtnItem()->isEnabled());
        QCOMPARE(window->scanStateLabel()->text(), "Not scanning");
        QCOMPARE(window->windowTitle(), "Wi-Fi Scanner");

        HorizontalSplitViewController *horizontal = window->horizontalSplitViewController();
        VerticalSplitViewController *vertical = window->verticalSplitViewController();
        QVERIFY(horizontal && vertical);
        QCOMPARE(horizontal->leftSplitItem(), window->wifiFilterListVC());
        QCOMPARE(horizontal->rightSplitItem(), vertical);
        QCOMPARE(vertical->topSplitItem(), window->wifiListVC());
        QCOMPARE(vertical->bottomSplitItem(), window->chartVC());
        QCOMPARE(horizontal->leftSplitItem()->minimumWidth(), 240);
        QCOMPARE(vertical->bottomSplitItem()->minimumHeight(), 360);
        QVERIFY(horizontal->isCollapsible(0) && !horizontal->isCollapsible(1));
        QVERIFY(!vertical->isCollapsible(0) && vertical->isCollapsible(1));
    }

    // width and mode are raw numbers cast to CWChannelWidth and CWPHYMode, so rows can also probe
    // values past the known ones. The rows map width 0–5 to "Unknown MHz", 20, 40, 80, 160 and 320
    // MHz, and mode 1–7 to 802.11a, b, g, n, ac, ax and be. Mode 0 shows the placeholder "Mode".
    void theHeader_data()
    {
        QTest::addColumn<bool>("joined");
        QTest::addColumn<QString>("ssid");
        QTest::addColumn<int>("channel"); // 0: none
        QTest::addColumn<qint64>("width");
        QTest::addColumn<qint64>("mode");
        QTest::addColumn<double>("rate");
        QTest::addColumn<qint64>("security"); // -1: unknown to the radio
        QTest::addColumn<QStringList>("texts"); // name, channel, width, mode, rate
        QTest::addColumn<bool>("lock");
        QTest::addColumn<bool>("boxes");

        // Not joined: every label shows its placeholder, and the lock and the boxes stay hidden.
        QTest::newRow("not joined")
            << false << "" << 0 << 0ll << 0ll << 0.0 << -1ll
            << QStringList {"Not connected", "Channel", "Width", "Mode", "Rate"} << false << false;
        // Joined without a name reads as "Not connected". The labels are still filled, but the
        // boxes and the lock stay hidden.
        QTest::newRow("joined without a name")
            << true << "" << 36 << 1ll << 4ll << 144.0 << 4ll
            << QStringList {"Not connected", "Ch. 36", "20 MHz", "802.11n", "144 Mbps"} << false
            << false;
        // Security 0 is an open network: the lock is the only thing hidden.
        QTest::newRow("open") << true << "Café" << 6 << 2ll << 3ll << 54.0 << 0ll
                              << QStringList {displayText("Café"), "Ch. 6", "40 MHz", "802.11g",
                                              "54 Mbps"}
                              << false << true;
        // Security -1 leaves link.security unset, yet the lock shows, so only a known open network
        // hides it. The rate of 866.7 rounds to 867.
        QTest::newRow("unknown security")
            << true << "Home" << 36 << 3ll << 5ll << 866.7 << -1ll
            << QStringList {displayText("Home"), "Ch. 36", "80 MHz", "802.11ac", "867 Mbps"} << true
            << true;
        QTest::newRow("width 0, mode 0, rate 0")
            << true << "Home" << 36 << 0ll << 0ll << 0.0 << 4ll
            << QStringList {displayText("Home"), "Ch. 36", "Unknown MHz", "Mode", "Rate"} << true
            << true;
        QTest::newRow("width 4, mode 6")
            << true << "Home" << 149 << 4ll << 6ll << 1200.0 << 11ll
            << QStringList {displayText("Home"), "Ch. 149", "160 MHz", "802.11ax", "1200 Mbps"}
            << true << true;
        QTest::newRow("width 5, mode 7")
            << true << "Home" << 37 << 5ll << 7ll << 5764.7 << 13ll
            << QStringList {displayText("Home"), "Ch. 37", "320 MHz", "802.11be", "5765 Mbps"}
            << true << true;
        // Past the known values, width 6 gives an empty text and mode 8 the placeholder.
        QTest::newRow("width 6, mode 8")
            << true << "Home" << 149 << 6ll << 8ll << 1200.0 << 11ll
            << QStringList {displayText("Home"), "Ch. 149", "", "Mode", "1200 Mbps"} << true
            << true;
        // Channel 0 leaves wlanChannel unset, so the channel and width labels show placeholders
        // even though width 4 is given.
        QTest::newRow("no channel, mode 1")
            << true << "Home" << 0 << 4ll << 1ll << 6.0 << 1ll
            << QStringList {displayText("Home"), "Channel", "Width", "802.11a", "6 Mbps"} << true
            << true;
        // Markup, a right-to-left override and a control character. The name must go through
        // displayText and be shown as plain text.
        const QString hostile = QStringLiteral("<b>Ho\u202Eme</b>\x01");
        QTest::newRow("hostile name")
            << true << hostile << 1 << 1ll << 2ll << 11.0 << 4ll
            << QStringList {displayText(hostile), "Ch. 1", "20 MHz", "802.11b", "11 Mbps"} << true
            << true;
    }

    // The link is set before the window is created, so the header must show it from the first
    // reading, with no change notice.
    void theHeader()
    {
        QFETCH(bool, joined);
        QFETCH(QString, ssid);
        QFETCH(int, channel);
        QFETCH(qint64, width);
        QFETCH(qint64, mode);
        QFETCH(double, rate);
        QFETCH(qint64, security);
        QFETCH(QStringList, texts);
        QFETCH(bool, lock);
        QFETCH(bool, boxes);

        World world;
        if (joined) {
            WifiLink link;
            link.ssidData = ssid.toUtf8();
            link.ssid = ssid;
            if (channel)
                link.wlanChannel =
                    WifiChannel {channel, CWChannelBand::Band5GHz, CWChannelWidth(width)};
            link.activePHYMode = CWPHYMode(mode);
            link.transmitRate = rate;
            // Security -1 leaves the field at its default.
            if (security >= 0)
                link.security = CWSecurity(security);
            world.radio->setLink(link);
        }
        auto window = world.window();
        // A fixed size keeps the name label's width, and so the eliding, stable.
        window->resize(1280, 800);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));

        QCOMPARE(window->currentWifiName(), texts[0]);
        QLabel *name = window->currentWifiLabel();
        QCOMPARE(name->textFormat(), Qt::PlainText);
        // The label shows the name elided on the right to its own width, so a long name is cut
        // rather than widening the header.
        QCOMPARE(
            name->text(),
            name->fontMetrics().elidedText(texts[0], Qt::ElideRight, name->contentsRect().width()));
        QCOMPARE(window->channelLabel()->text(), texts[1]);
        QCOMPARE(window->widthLabel()->text(), texts[2]);
        QCOMPARE(window->modeLabel()->text(), texts[3]);
        QCOMPARE(window->rateLabel()->text(), texts[4]);
        // isVisible needs the window shown, hence show() above.
        QCOMPARE(window->lockImageView()->isVisible(), lock);
        for (QFrame *box : {window->channelBox(), window->channelWidthBox(), window->modeBox(),
                            window->rateBox()})
            QCOMPARE(box->isVisible(), boxes);
    }

    // Without an interface the header keeps what it shows.
    void noInterfaceLeavesTheHeader()
    {
        World world;
        world.radio->setInterface(false, false);
        auto window = world.window();
        // Empty strings, not the "Not connected" or "Channel" placeholders a window with an
        // interface shows.
        QCOMPARE(window->currentWifiName(), QString());
        QCOMPARE(window->channelLabel()->text(), QString());
    }

    // Start swaps which toolbar action is enabled, shows the progress indicator and "Scanning",
    // and logs "Start Wifi Scan" with locationPermission "YES". Stop reverses each of these.
    void startAndStop()
    {
        World world;
        world.radio->setNetworks({network("02:00:00:00:00:01", "Home")});
        auto window = world.window();
        window->show();
        window->startBarItem()->trigger();
        QVERIFY(!window->startBarItem()->isEnabled());
        QVERIFY(window->stopBtnItem()->isEnabled());
        QVERIFY(world.discovery->isScanning());
        QVERIFY(window->indicatorProgress()->isVisible());
        QCOMPARE(window->scanStateLabel()->text(), "Scanning");
        QTRY_COMPARE(world.handler.results().size(), 1);
        // value(0) gives an empty map when nothing was logged, so the comparison below fails
        // instead of crashing.
        const QVariantMap started = world.usageEvents().value(0);
        QCOMPARE(started.value("event"), "Start Wifi Scan");
        QCOMPARE(started.value("properties").toMap(),
                 (QVariantMap {{"locationPermission", "YES"}}));

        window->stopBtnItem()->trigger();
        QVERIFY(window->startBarItem()->isEnabled());
        QVERIFY(!window->stopBtnItem()->isEnabled());
        QVERIFY(!world.discovery->isScanning());
        QVERIFY(!window->indicatorProgress()->isVisible());
        QCOMPARE(window->scanStateLabel()->text(), "Not scanning");
    }

    // Stop ends the scan under way too: what it finds comes to nothing, and the records, the
    // table and the sidebar stay as they were.
    void stopDropsTheScanUnderWay_data()
    {
        QTest::addColumn<bool>("scanning"); // an active scan, or the first reading of results
        QTest::newRow("a scan under way") << true;
        QTest::newRow("the first results being read") << false;
    }

    // In the held row, the first batch is in and the timer's next scan hangs at the radio. In the
    // other row, Stop comes right after Start, while the first results are read. Either way
    // nothing may arrive after Stop.
    void stopDropsTheScanUnderWay()
    {
        QFETCH(bool, scanning);
        World world;
        world.radio->setNetworks({network("02:00:00:00:00:01", "Home")});
        auto window = world.window();
        window->show();
        QSignalSpy batches(world.discovery.get(), &WifiDiscovery::wifiDiscoveryDidUpdate);
        window->startBarItem()->trigger();
        if (scanning) {
            QTRY_COMPARE(world.handler.results().size(), 1);
            // hold(true) keeps the radio from answering, so a scan is under way when Stop is
            // pressed. The wait for scans() == 1 confirms the scan reached the radio.
            world.radio->hold(true);
            world.discovery->findNetworks(); // the timer's tick
            QTRY_COMPARE(world.radio->scans(), 1);
        }
        // Counts taken before Stop. Each must be unchanged once the held scan is released and
        // pending work is settled.
        const qsizetype delivered = batches.size();
        const qsizetype records = world.handler.results().size();
        const qsizetype rows = window->wifiListVC()->dataSources().size();

        window->stopBtnItem()->trigger();
        world.radio->hold(false);
        World::settle();
        QCOMPARE(batches.size(), delivered);
        QCOMPARE(world.handler.results().size(), records);
        for (const auto &record : world.handler.results())
            QCOMPARE(record->beacons().size(), size_t(1));
        QCOMPARE(window->wifiListVC()->dataSources().size(), rows);
        QCOMPARE(window->scanStateLabel()->text(), "Not scanning");
    }

    // No interface, or the radio off: the state says why nothing comes, until a batch does.
    // Without an interface there is nothing to retry: the window is idle, Start offered again.
    void aFailedScanSaysWhy_data()
    {
        QTest::addColumn<bool>("interface");
        QTest::newRow("radio off") << true;
        QTest::newRow("no interface") << false;
    }

    // With an interface but the radio off, Stop stays offered and the indicator runs while retries
    // continue. Without an interface, Start is offered again.
    void aFailedScanSaysWhy()
    {
        QFETCH(bool, interface);
        World world;
        world.radio->setInterface(interface, false);
        world.radio->setNetworks({network("02:00:00:00:00:01", "Home")});
        auto window = world.window();
        window->show();
        const auto controlsRetry = [&] {
            // The radio off is tried again every few seconds, and Stop ends that.
            QCOMPARE(window->startBarItem()->isEnabled(), !interface);
            QCOMPARE(window->stopBtnItem()->isEnabled(), interface);
            QCOMPARE(window->indicatorProgress()->isVisible(), interface);
        };
        window->startBarItem()->trigger();
        const QString reason = "No scan: Wi-Fi is off or there is no Wi-Fi device";
        QTRY_COMPARE(window->scanStateLabel()->text(), reason);
        controlsRetry();
        // In the no-interface case Stop is disabled, so the window is stopped directly.
        if (interface)
            window->stopBtnItem()->trigger();
        else
            window->stopWifiScan(); // as a confirmed close does
        QCOMPARE(window->scanStateLabel()->text(), "Not scanning");
        window->startBarItem()->trigger();
        QTRY_COMPARE(window->scanStateLabel()->text(), reason);
        controlsRetry();
        if (!interface)
            return; // the scanner took the missing interface for good
        // Once the radio is on, a batch arrives and the state returns to "Scanning".
        world.radio->setInterface(true, true);
        QVERIFY(world.batch(1));
        QCOMPARE(window->scanStateLabel()->text(), "Scanning");
    }

    // A batch reaches the table unless a note is being edited; a search is redone over all
    // records; the sidebar regroups in every case.
    void batches_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("plain") << false << "" << QStringList {"Cafe", "Home", "Home-2"};
        QTest::newRow("searching") << false << "home" << QStringList {"Home", "Home-2"};
        QTest::newRow("editing a note") << true << "" << QStringList {"Home"};
    }

    // The test starts with one network, optionally sets a search or begins editing a note, then
    // delivers three. Editing holds the table at its first batch (wifiDetailResults stays at 1).
    // The search "home" keeps Home and Home-2, so matching ignores case. The sidebar's name group
    // reaches three entries in every row.
    void batches()
    {
        QFETCH(bool, editing);
        QFETCH(QString, search);
        QFETCH(QStringList, rows);
        World world;
        world.radio->setNetworks({network("02:00:00:00:00:01", "Home")});
        auto window = world.window();
        window->show();
        // The first batch holds only Home.
        QVERIFY(world.batch(1));
        WifiListViewController *list = window->wifiListVC();
        list->filterSearchField()->setText(search);
        if (editing)
            list->annotationTextfieldDidBeginEditing();

        world.radio->setNetworks({network("02:00:00:00:00:01", "Home"),
                                  network("02:00:00:00:00:02", "Home-2"),
                                  network("02:00:00:00:00:03", "Cafe", 6)});
        QVERIFY(world.batch(3));
        QCOMPARE(namesOf(list->dataSources()), rows);
        QCOMPARE(list->wifiDetailResults().size(), editing ? 1 : 3);
        if (!search.isEmpty())
            QCOMPARE(namesOf(list->wifiSearchDetails()), rows);
        // The sidebar may regroup after the table updates, so this waits.
        QTRY_COMPARE(window->wifiFilterListVC()->networkNameListModel()->children().size(), 3);
    }

    // A value chosen in the sidebar narrows the table; the chart pane is redrawn with the rows
    // shown and no selection.
    void theSidebarChoice()
    {
        // Two networks share the name Home, so the name group has two entries and choosing Home
        // leaves two rows.
        World world;
        world.radio->setNetworks({network("02:00:00:00:00:01", "Home"),
                                  network("02:00:00:00:00:02", "Home"),
                                  network("02:00:00:00:00:03", "Cafe", 6)});
        auto window = world.window();
        window->resize(1280, 800);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(world.batch(3));
        WifiFilterListViewController *sidebar = window->wifiFilterListVC();
        QTRY_COMPARE(sidebar->networkNameListModel()->children().size(), 2);
        WifiListViewController *list = window->wifiListVC();
        ChartViewController *charts = window->chartVC();
        // A row is selected first, so the check below shows the sidebar choice clears the chart
        // selection.
        list->contentTableView()->selectRow(0);
        QCOMPARE(charts->lastSelectedDetails()->size(), 1);

        QTreeView *outline = sidebar->outlineView();
        const QModelIndex names = outline->model()->index(0, 0);
        outline->expand(names);
        // The group's children are in name order, so row 1 is Home, after Cafe.
        const QModelIndex home = outline->model()->index(1, 0, names); // Cafe, Home
        QTest::mouseClick(outline->viewport(), Qt::LeftButton, {},
                          outline->visualRect(home).center());
        const FilterListItemPtr chosen = sidebar->selectedItem();
        QVERIFY(chosen);
        QCOMPARE(chosen->itemName(), "Home");
        QCOMPARE(list->wifiFilterDetails(), chosen->wifiDetails());
        QCOMPARE(namesOf(list->dataSources()), (QStringList {"Home", "Home"}));
        QCOMPARE(*charts->lastDetails(), list->dataSources());
        QVERIFY(charts->lastSelectedDetails()->isEmpty());

        outline->collapse(names); // folding the chosen value's group clears the choice
        QVERIFY(list->wifiFilterDetails().isEmpty());
        // All three rows return.
        QCOMPARE(list->dataSources().size(), 3);
    }

    // Only a close with records asks. Cancel keeps the window and the scan; OK posts the notice
    // while the scan still runs, then stops it; the window goes once its holder lets go.
    void closing_data()
    {
        QTest::addColumn<bool>("records");
        QTest::addColumn<bool>("confirm");
        QTest::newRow("no records") << false << false;
        QTest::newRow("Cancel") << true << false;
        QTest::newRow("OK") << true << true;
    }

    void closing()
    {
        QFETCH(bool, records);
        QFETCH(bool, confirm);
        World world;
        if (records)
            world.addRecord();
        // The window is released from its owner into a QPointer, so its deletion through
        // deleteLater shows as the pointer going null.
        QPointer<WiFiInspectorWindowController> window = world.window().release();
        QList<bool> scanningAtNotice;
        QObject holder; // frees the window on the notice, as the main window does
        // The handler records whether scanning was still on when the notice came. For OK it must
        // be true: the notice comes before the scan stops.
        QObject::connect(window, &WiFiInspectorWindowController::wifiInspectorClosed, &holder, [&] {
            scanningAtNotice << world.discovery->isScanning();
            window->deleteLater();
        });
        window->show();
        window->startWifiScan();
        ConsoleCapture console;

        // With records, close() is refused and the alert opens instead. With none, it closes at
        // once, and no notice is posted, as scanningAtNotice staying empty shows.
        QCOMPARE(window->close(), !records);
        if (records) {
            auto *alert = window->findChild<ConfirmAlert *>("closeAlert");
            QVERIFY(alert && alert->isVisible());
            QCOMPARE(alert->text(), "Close the scanner?");
            // Cancel is the first of the ordered buttons.
            QCOMPARE(alert->orderedButtons().constFirst(), alert->cancelButton());
            // A second close while the alert is open makes no new alert.
            QCOMPARE(window->close(), false); // the open alert answers this one too
            QCOMPARE(window->findChildren<ConfirmAlert *>().size(), 1);
            (confirm ? alert->okButton() : alert->cancelButton())->click();
        }
        if (confirm) {
            QCOMPARE(scanningAtNotice, QList<bool> {true});
            QVERIFY(!world.discovery->isScanning());
            QTRY_VERIFY(!window);
            // The window's deletion prints "inspector deinit" exactly once.
            QCOMPARE(console.linesStartingWith("inspector deinit").size(), 1);
            return;
        }
        QVERIFY(scanningAtNotice.isEmpty());
        QVERIFY(world.discovery->isScanning());
        QCOMPARE(window->isVisible(), records);
        // Pending events run so that any queued deletion would happen. The window must survive,
        // and the test deletes it itself.
        QCoreApplication::processEvents();
        QVERIFY(window);
        delete window;
    }

    // Quitting closes the window without a question, and the quit goes through.
    void quittingNeverAsks()
    {
        World world;
        world.addRecord();
        auto window = world.window();
        window->show();
        window->startWifiScan();
        QSignalSpy posted(window.get(), &WiFiInspectorWindowController::wifiInspectorClosed);
        // The quit is queued to run inside exec(). exec() returning 0 shows the close did not hold
        // up the quit, and neither an alert nor a close notice appeared.
        QTimer::singleShot(0, window.get(), [] { QCoreApplication::quit(); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!window->isVisible());
        QVERIFY(!window->findChild<ConfirmAlert *>("closeAlert"));
        QVERIFY(posted.isEmpty());
    }

    // A quit while the user is being asked closes the question and the window.
    void quittingWhileAsked()
    {
        World world;
        world.addRecord();
        auto window = world.window();
        window->show();
        QVERIFY(!window->close());
        QPointer<ConfirmAlert> alert = window->findChild<ConfirmAlert *>("closeAlert");
        QVERIFY(alert);
        // The same queued quit runs while the alert is open. The alert may go only after exec()
        // returns, hence the QTRY.
        QTimer::singleShot(0, window.get(), [] { QCoreApplication::quit(); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!window->isVisible());
        QTRY_VERIFY(!alert);
    }

    // Each SSID change rewrites the header a second after it.
    void ssidChangesRefreshTheHeader()
    {
        // Two changes in a row each yield one refresh, and both come no sooner than one second
        // after the changes. The header then shows the new name.
        World world;
        WifiLink home;
        home.ssid = "Home";
        world.radio->setLink(home);
        auto window = world.window();
        QSignalSpy refreshed(window.get(), &WiFiInspectorWindowController::currentNetworkRefreshed);
        QCOMPARE(window->currentWifiName(), displayText("Home"));

        WifiLink cafe;
        cafe.ssid = "Cafe";
        world.radio->setLink(cafe);
        QElapsedTimer clock;
        clock.start();
        world.radio->changeSsid();
        world.radio->changeSsid();
        // Allows up to five seconds for the one-second delay.
        QTRY_COMPARE_WITH_TIMEOUT(refreshed.size(), 2, 5000);
        QVERIFY(clock.elapsed() >= 1000);
        QCOMPARE(window->currentWifiName(), displayText("Cafe"));
    }

    // Each toggle of the panel switch folds its pane; a pane dragged shut or open sets its toggle.
    void thePanelSwitch_data()
    {
        QTest::addColumn<int>("segment");
        QTest::newRow("sidebar") << 0;
        QTest::newRow("charts") << 1;
    }

    void thePanelSwitch()
    {
        QFETCH(int, segment);
        World world;
        auto window = world.window();
        window->resize(1280, 800);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // The sidebar lives in the horizontal split, the charts in the vertical one.
        SplitViewController *split = segment == 0
            ? static_cast<SplitViewController *>(window->horizontalSplitViewController())
            : window->verticalSplitViewController();
        QAbstractButton *toggle = window->panelSwitchSegment(segment);
        QAbstractButton *other = window->panelSwitchSegment(1 - segment);
        // The folding pane is the sidebar on the left (dragged left to shut), the charts at the
        // bottom (dragged down to shut).
        const int shut = segment == 0 ? -2000 : 2000;

        dragDivider(split, shut);
        QVERIFY(split->isCollapsed());
        // After a drag shut, only this pane's toggle turns off.
        QVERIFY(!toggle->isChecked());
        QVERIFY(other->isChecked());
        dragDivider(split, -shut / 5);
        QVERIFY(!split->isCollapsed());
        QVERIFY(toggle->isChecked());

        toggle->click();
        // The fold may finish after the click returns, so the state is polled.
        QTRY_VERIFY(split->isCollapsed());
        QVERIFY(!toggle->isChecked());
        toggle->click();
        QTRY_VERIFY(!split->isCollapsed());
        QTRY_VERIFY(toggle->isChecked());
        // Reopened by its toggle, the pane gets at least its minimum: 240 px wide for the sidebar,
        // 360 px high for the charts.
        const int thickness = split->sizes()[segment];
        QVERIFY(thickness >= (segment == 0 ? 240 : 360));
    }

    // One access point joined, as the header, its table row, the detail page and the link views
    // (popover and main window) show it: the same band, modes, width, rate and security.
    void oneAccessPointReadsAlikeEverywhere_data()
    {
        // Each row names a BSSID in the wifi-6-6e-7 scene with its expected texts. modes is the
        // table's slash-joined list; mode is the single generation the link views show.
        QTest::addColumn<QString>("bssid");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("band");
        QTest::addColumn<QString>("modes"); // the scanner's form
        QTest::addColumn<QString>("mode"); // the link views' form
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("security"); // the scanner's texts
        QTest::addColumn<QString>("shortSecurity"); // the link views'

        QTest::newRow("EHT, 320 MHz") << "3c:37:86:70:00:01"
                                      << "eht"
                                      << "6 GHz"
                                      << "ax/be"
                                      << "802.11be"
                                      << "320 MHz"
                                      << "WPA3 Personal"
                                      << "WPA3 Personal";
        QTest::newRow("HE on 6 GHz") << "3c:37:86:60:00:01"
                                     << "he"
                                     << "6 GHz"
                                     << "ax"
                                     << "802.11ax"
                                     << "160 MHz"
                                     << "WPA3 Personal"
                                     << "WPA3 Personal";
        QTest::newRow("HE on 5 GHz") << "9c:c9:eb:50:00:02"
                                     << "he"
                                     << "5 GHz"
                                     << "a/ac/ax/n"
                                     << "802.11ax"
                                     << "80 MHz"
                                     << "WPA2 Personal"
                                     << "WPA2 Personal";
        QTest::newRow("WPA2/WPA3 transition") << "e0:28:6d:4b:00:03"
                                              << "he"
                                              << "2.4 GHz"
                                              << "ax/b/g/n"
                                              << "802.11ax"
                                              << "20 MHz"
                                              << "WPA2 Personal, WPA3 Personal"
                                              << "WPA2/WPA3 Personal";
    }

    void oneAccessPointReadsAlikeEverywhere()
    {
        QFETCH(QString, bssid);
        QFETCH(QString, family);
        QFETCH(QString, band);
        QFETCH(QString, modes);
        QFETCH(QString, mode);
        QFETCH(QString, width);
        QFETCH(QString, security);
        QFETCH(QString, shortSecurity);

        // The scene, joined to this access point at 1201 Mbit/s.
        QFile file(QStringLiteral(LINKPACE_SOURCE_DIR "/scenes/wifi-6-6e-7.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QJsonObject scene = QJsonDocument::fromJson(file.readAll()).object();
        // txBitrate 12010 shows as 1201 Mbps in the header and 1201.0 in the table, so it is
        // counted in tenths of a Mbit/s.
        scene["link"] = QJsonObject {{"bssid", bssid}, {"txBitrate", 12010}, {"txFamily", family}};
        QTemporaryDir dir;
        QFile joined(dir.filePath("scene.json"));
        QVERIFY(joined.open(QIODevice::WriteOnly));
        joined.write(QJsonDocument(scene).toJson());
        joined.close();

        // The World is built from the rewritten scene in the temporary dir.
        World world(joined.fileName());
        auto window = world.window();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->startWifiScan();
        WifiListViewController *list = window->wifiListVC();
        // The scene holds four networks; the wait lasts until all four are rows.
        QTRY_COMPARE(list->dataSources().size(), 4);

        QCOMPARE(window->widthLabel()->text(), width);
        QCOMPARE(window->modeLabel()->text(), mode);
        QCOMPARE(window->rateLabel()->text(), "1201 Mbps");

        // The joined network's row is selected at the first load.
        const QAbstractItemModel *table = list->contentTableView()->model();
        const auto cell = [&](int row, WifiListModel::Column column) {
            return table->index(row, column).data().toString();
        };
        int row = 0;
        // A linear search for the joined BSSID's row. The verify after it fails when the row is
        // missing.
        while (row < table->rowCount() && cell(row, WifiListModel::bssidColumn) != bssid)
            ++row;
        QVERIFY(row < table->rowCount());
        QCOMPARE(cell(row, WifiListModel::bandColumn), band);
        QCOMPARE(cell(row, WifiListModel::modeColumn), modes);
        QCOMPARE(cell(row, WifiListModel::channelWidthColumn), width);
        // The table writes the rate with one decimal and no space; the link views put a space
        // before the unit.
        QCOMPARE(cell(row, WifiListModel::maxRateColumn), "1201.0Mbps");
        QCOMPARE(cell(row, WifiListModel::securityColumn), security);

        // The sidebar groups it under the same texts.
        WifiFilterListViewController *sidebar = window->wifiFilterListVC();
        // True when the group has an item named value that holds the record with this BSSID.
        const auto holds = [](const std::shared_ptr<WifiFilterListModel> &group,
                              const QString &value, const QString &bssid) {
            for (const auto &item : group->children())
                if (item->itemName() == value)
                    for (const auto &record : item->wifiDetails())
                        if (record->wifiDetail()->bssid == bssid)
                            return true;
            return false;
        };
        QTRY_VERIFY(holds(sidebar->modeListModel(), modes, bssid));
        QVERIFY(holds(sidebar->channelWidthListModel(), width, bssid));
        QVERIFY(holds(sidebar->securityListModel(), security, bssid));

        // Opens the detail page, whose selected record must be the joined network.
        window->chartVC()->btnNetowrkDetails()->click();
        NetworkDetailView *page = window->chartVC()->networkDetailView();
        QTRY_VERIFY(page->selectedDetail());
        QCOMPARE(page->selectedDetail()->wifiDetail()->bssid, bssid);
        const auto detail = [&](const char *name) {
            return page->findChild<QLabel *>(name)->text();
        };
        QCOMPARE(detail("lblValueBand"), band);
        // The detail page puts "802.11 " before the table's list of modes.
        QCOMPARE(detail("lblValueMode"), "802.11 " + modes);
        QCOMPARE(detail("lblValueChannelWidth"), width);
        QCOMPARE(detail("lblValueRate"), "1201.0Mbps");
        QCOMPARE(detail("lblValueSecurity"), security);

        // A sample built from the client's current link, passed to the same text function the link
        // views use.
        LinkSample sample;
        sample.link = world.client->interface()->link();
        const LinkDetailTexts linkTexts = linkDetailTexts(sample);
        QCOMPARE(linkTexts.bandValue, band);
        QCOMPARE(linkTexts.PHYValue, mode);
        QCOMPARE(linkTexts.widthValue, width);
        QCOMPARE(linkTexts.TXRateValue, "1201.0 Mbps");
        // The link views merge two securities into one short text, e.g. "WPA2/WPA3 Personal" for
        // the table's "WPA2 Personal, WPA3 Personal".
        QCOMPARE(linkTexts.securityValue, shortSecurity);
    }

    // The window on the demo scene, drawn to scanner-window.png beside the test.
    // The window opens whole inside the screen's free area, cut down where its size would not fit
    // (a scaled screen has few logical pixels), never below what its content needs; at that least
    // size the search field still has its room.
    void opensInsideTheScreen()
    {
        World world(QStringLiteral(LINKPACE_SOURCE_DIR "/scenes/demo-home.json"));
        auto window = world.window();
        const QRect area = window->screen()->availableGeometry();
        // Twice the free area, so fitOnScreen must shrink the window.
        window->resize(area.size() * 2);
        fitOnScreen(window.get());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QRect frame = window->frameGeometry();
        const QSize least = window->minimumSizeHint();
        // The frame must fit in height, and its top must not lie above the free area.
        QVERIFY2(
            frame.height() <= area.height() && frame.top() >= area.top(),
            qPrintable(QStringLiteral("%1 high on %2").arg(frame.height()).arg(area.height())));
        // The width may exceed the area only when the minimum size hint demands it.
        QVERIFY(window->width() <= std::max(area.width(), least.width()));

        // At the least size, the search field must keep its minimum width and lie wholly inside
        // the window.
        window->resize(least);
        QLineEdit *search = window->wifiListVC()->filterSearchField();
        QTRY_COMPARE(window->size(), least);
        QVERIFY(search->width() >= search->minimumWidth());
        QVERIFY(window->rect().contains(
            QRect(search->mapTo(window.get(), QPoint(0, 0)), search->size())));
    }

    // The start and stop marks are drawn in the window's text colour: they read on a dark palette
    // too, also one set while the window is open.
    void toolbarMarksFollowThePalette()
    {
        World world;
        auto window = world.window();
        QPalette dark = window->palette();
        dark.setColor(QPalette::Window, QColor("#353535"));
        dark.setColor(QPalette::WindowText, QColor("#f0f0f0"));
        window->setPalette(dark);
        // The centre pixel of each 16×16 icon must be fully opaque and contrast at least 4.5 to 1
        // with the dark window colour.
        for (QAction *action : {window->startBarItem(), window->stopBtnItem()}) {
            const QImage mark = action->icon().pixmap(16, 16).toImage();
            const QColor middle = mark.pixelColor(mark.width() / 2, mark.height() / 2);
            QCOMPARE(middle.alpha(), 255);
            QVERIFY(Color::contrastRatio(middle, dark.color(QPalette::Window)) >= 4.5);
        }
    }

    // Runs a full scan on the demo scene and waits for at least eight rows and a vendor group. It
    // then expands the sidebar and saves a grab beside the test binary.
    void theWindowOnTheDemoScene()
    {
        World world(QStringLiteral(LINKPACE_SOURCE_DIR "/scenes/demo-home.json"));
        auto window = world.window();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->startWifiScan();
        WifiFilterListViewController *sidebar = window->wifiFilterListVC();
        QTRY_VERIFY(window->wifiListVC()->dataSources().size() >= 8);
        QTRY_VERIFY(!sidebar->vendorListModel()->children().isEmpty());
        sidebar->outlineView()->expandAll();
        QVERIFY(window->chartVC()->lastDetails());
        QCOMPARE(window->currentWifiName(), displayText("Lindgren-Home"));
        QVERIFY(window->lockImageView()->isVisible());
        QVERIFY(window->channelBox()->isVisible());
        QCoreApplication::processEvents();
        const QImage shot = window->grab().toImage();
        // applicationDirPath is the directory of the test executable.
        QVERIFY(shot.save(QCoreApplication::applicationDirPath() + "/scanner-window.png"));
    }
};

// Unlike the GUI-less mains of the other tests, QTEST_MAIN creates a QApplication, which the
// widgets need.
QTEST_MAIN(tst_WiFiInspectorWindowController)
#include "tst_WiFiInspectorWindowController.moc"
