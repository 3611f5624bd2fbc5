// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard as in other Linux applications: the standard keys close windows and overlays,
// mnemonics and F10 open the menu, both menus show the same shortcuts, Tab follows the eye,
// Return presses the focused button; the scanner runs by keyboard alone.
#include "AppWorld.h"
#include "MainWindow/LinkpaceViewController.h"
#include "Preferences/PreferencesWindowController.h"
#include "Promotion/referiOSViewController.h"
#include "Rating/RatingViewController.h"
#include "Resources/Resources.h"
#include "Scanner/Records/WifiListModel.h"
#include "Scanner/Table/WifiListViewController.h"
#include "ScannerWorld.h"
#include "Tray/WifiStatusViewController.h"
#include "Widgets/ConfirmAlert.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolBar>

using namespace Linkpace;

namespace {

using World = AppTests::AppWorld;

// Where a key goes: the widget with the keyboard focus, else the active window.
QWidget *keyboardFocus()
{
    return QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
}

void press(const QKeySequence &key)
{
    QTest::keyClick(keyboardFocus(), key[0].key(), key[0].keyboardModifiers());
}

QWidget *toolbarButton(WiFiInspectorWindowController *window, QAction *item)
{
    return window->findChild<QToolBar *>()->widgetForAction(item);
}

} // namespace

class tst_Keyboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Resources::installTranslations(*qApp); }

    void keysCloseAndOpen_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QKeyCombination>("key");
        QTest::addColumn<bool>("shownAfter");
        QTest::newRow("Escape closes Preferences")
            << "preferences" << QKeyCombination(Qt::Key_Escape) << false;
        QTest::newRow("Ctrl+W closes Preferences")
            << "preferences" << QKeyCombination(Qt::ControlModifier, Qt::Key_W) << false;
        QTest::newRow("Escape puts the phone panel away")
            << "phone" << QKeyCombination(Qt::Key_Escape) << false;
        QTest::newRow("Escape puts the rating card away")
            << "rating" << QKeyCombination(Qt::Key_Escape) << false;
        QTest::newRow("Alt+L opens the menu")
            << "menu" << QKeyCombination(Qt::AltModifier, Qt::Key_L) << true;
        QTest::newRow("F10 opens the menu") << "menu" << QKeyCombination(Qt::Key_F10) << true;
    }

    void keysCloseAndOpen()
    {
        QFETCH(QString, target);
        QFETCH(QKeyCombination, key);
        QFETCH(bool, shownAfter);
        World world;
        if (target == u"rating") {
            world.defaults.set("testSpeedCounter", 2);
            world.defaults.set("Endpoints/storeReviewUrl", "https://127.0.0.1/review");
        }
        referiOSViewController phone;
        auto services = world.services();
        services.mainWindowFactories.referiOSView = [&phone] { return phone.view(); };
        AppDelegate delegate(services);
        QMainWindow *window = delegate.mainWindow();
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window));
        LinkpaceViewController *controller = delegate.mainViewController();

        QWidget *shown = nullptr;
        if (target == u"preferences") {
            delegate.geToPreferences();
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (auto *preferences = qobject_cast<PreferencesWindowController *>(top))
                    shown = preferences;
            }
            QVERIFY(shown);
            QVERIFY(QTest::qWaitForWindowActive(shown));
        } else if (target == u"phone") {
            controller->findChild<QAbstractButton *>("referiOS")->click();
            shown = controller->referiOSVC();
        } else if (target == u"rating") {
            shown = controller->ratingVC();
        } else {
            shown = window->menuBar()->actions().constFirst()->menu();
        }
        QVERIFY(shown);
        QCOMPARE(shown->isVisible(), !shownAfter);

        QTest::keyClick(keyboardFocus(), key.key(), key.keyboardModifiers());
        QTRY_COMPARE(shown->isVisible(), shownAfter);
        QVERIFY(window->isVisible());
        QVERIFY(!world.defaults.contains("alreadyRated")); // Escape answers nothing
        shown->hide();
    }

    // Every item has a mnemonic of its own in its menu; the same item shows the same shortcut in
    // both menus, always with Ctrl (an open menu takes bare letters as mnemonics).
    void bothMenusShowTheSameKeys()
    {
        World world;
        AppDelegate delegate(world.services());
        delegate.applicationDidFinishLaunching();
        QMenu *application = delegate.mainWindow()->menuBar()->actions().constFirst()->menu();
        std::unique_ptr<QMenu> settings(delegate.popover()->statusSettingMenu());
        QHash<QString, QList<QKeySequence>> shortcuts; // by item text
        for (QMenu *menu : {application, settings.get()}) {
            QList<QKeySequence> mnemonics;
            for (QAction *action : menu->actions()) {
                if (action->isSeparator())
                    continue;
                const QKeySequence mnemonic = QKeySequence::mnemonic(action->text());
                QVERIFY2(!mnemonic.isEmpty() && !mnemonics.contains(mnemonic),
                         qPrintable(action->text()));
                mnemonics << mnemonic;
                for (const QKeySequence &shortcut : action->shortcuts())
                    QVERIFY2(shortcut[0].keyboardModifiers() & Qt::ControlModifier,
                             qPrintable(shortcut.toString()));
                if (shortcuts.contains(action->text()))
                    QCOMPARE(action->shortcuts(), shortcuts.value(action->text()));
                shortcuts.insert(action->text(), action->shortcuts());
            }
        }
        QCOMPARE(shortcuts.value("&Quit"), QKeySequence::keyBindings(QKeySequence::Quit));
        QVERIFY(shortcuts.contains("&Launch at Login"));
    }

    // The Quit that the settings menu shows works while the popover is open, as the application
    // menu's does in the main window.
    void theQuitKeyWorksInThePopover()
    {
        World world;
        std::unique_ptr<WifiStatusViewController> popover(
            WifiStatusViewController::fromStoryboard(world.services().shared));
        QPointer<QAction> quit;
        {
            std::unique_ptr<QMenu> settings(popover->statusSettingMenu());
            quit = settings->actions().constLast();
        }
        QVERIFY(quit); // the popover's own, not the closed menu's
        // The platform's key; offscreen has none, so the test gives it one.
        if (quit->shortcuts().isEmpty())
            quit->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_Q));
        const QKeyCombination key = quit->shortcut()[0];
        popover->show();
        QSignalSpy quitting(popover.get(), &WifiStatusViewController::quitRequested);
        QTest::keyClick(popover.get(), key.key(), key.keyboardModifiers());
        QCOMPARE(quitting.size(), 1);
        popover->hide();
    }

    // Return and Enter press the focused button as Space does, in the window and on its cards.
    void returnPressesTheFocusedButton_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QKeySequence>("key");
        QTest::newRow("Refresh") << "refreshButton" << QKeySequence(Qt::Key_Return);
        QTest::newRow("Refresh, keypad") << "refreshButton" << QKeySequence(Qt::Key_Enter);
        QTest::newRow("the phone panel's button") << "referiOS" << QKeySequence(Qt::Key_Return);
        QTest::newRow("the rating card's Feedback")
            << "btnFeedback" << QKeySequence(Qt::Key_Return);
        QTest::newRow("the rating card's close mark") << "btnClose" << QKeySequence(Qt::Key_Return);
        QTest::newRow("Space, as before") << "refreshButton" << QKeySequence(Qt::Key_Space);
    }

    void returnPressesTheFocusedButton()
    {
        QFETCH(QString, button);
        QFETCH(QKeySequence, key);
        World world;
        world.defaults.set("testSpeedCounter", 2); // the rating card shows
        world.defaults.set("Endpoints/storeReviewUrl", "https://127.0.0.1/review");
        world.defaults.set("Endpoints/contactUrl", "");
        referiOSViewController phone;
        auto services = world.services();
        services.mainWindowFactories.referiOSView = [&phone] { return phone.view(); };
        AppDelegate delegate(services);
        QMainWindow *window = delegate.mainWindow();
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window));
        LinkpaceViewController *controller = delegate.mainViewController();
        RatingViewController *card = controller->ratingVC();
        QVERIFY(card && card->isVisible());

        auto *pressed = window->findChild<QAbstractButton *>(button);
        QVERIFY(pressed);
        pressed->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), pressed);
        press(key);
        if (button == u"refreshButton") {
            QVERIFY(!pressed->isEnabled()); // until the refresh has run
        } else if (button == u"referiOS") {
            QVERIFY(phone.view()->isVisible());
        } else {
            QVERIFY(!card->isVisible());
            QCOMPARE(world.defaults.contains("alreadyRated"), button == u"btnFeedback");
        }
    }

    // The scanner by keyboard alone: the first Tab reaches Start, Return, Enter or Space presses
    // it and the keyboard goes on to Stop, which it presses the same way; or the desktop's Refresh
    // keys start a scan, the same keys with Shift stop it.
    void theScannerStartsAndStops_data()
    {
        QTest::addColumn<QKeySequence>("key"); // empty: the Refresh keys
        QTest::newRow("Tab, Return") << QKeySequence(Qt::Key_Return);
        QTest::newRow("Tab, Enter") << QKeySequence(Qt::Key_Enter);
        QTest::newRow("Tab, Space") << QKeySequence(Qt::Key_Space);
        QTest::newRow("Refresh keys") << QKeySequence();
    }

    void theScannerStartsAndStops()
    {
        QFETCH(QKeySequence, key);
        ScannerTests::ScannerWorld world;
        auto window = world.window();
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QWidget *start = toolbarButton(window.get(), window->startBarItem());
        QWidget *stop = toolbarButton(window.get(), window->stopBtnItem());

        if (!key.isEmpty()) {
            QTest::keyClick(keyboardFocus(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), start);
            press(key);
            QVERIFY(world.discovery->isScanning());
            QCOMPARE(QApplication::focusWidget(), stop);
            press(key);
            QVERIFY(!world.discovery->isScanning());
            QCOMPARE(QApplication::focusWidget(), start);
            return;
        }
        QList<QKeySequence> refresh = QKeySequence::keyBindings(QKeySequence::Refresh);
        if (refresh.isEmpty())
            refresh << QKeySequence(Qt::Key_F5);
        for (const QKeySequence &starting : std::as_const(refresh)) {
            press(starting);
            QVERIFY2(world.discovery->isScanning(), qPrintable(starting.toString()));
            press(QKeyCombination(starting[0].keyboardModifiers() | Qt::ShiftModifier,
                                  starting[0].key()));
            QVERIFY(!world.discovery->isScanning());
        }
    }

    // Escape and Ctrl+W close the scanner by its rule: at once while it holds no record, else
    // after the question, whose Escape answers Cancel.
    void theScannerClosesByItsRule_data()
    {
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<bool>("records");
        QTest::newRow("Escape") << QKeySequence(Qt::Key_Escape) << false;
        QTest::newRow("Ctrl+W") << QKeySequence(Qt::ControlModifier | Qt::Key_W) << false;
        QTest::newRow("Escape, records") << QKeySequence(Qt::Key_Escape) << true;
        QTest::newRow("Ctrl+W, records") << QKeySequence(Qt::ControlModifier | Qt::Key_W) << true;
    }

    void theScannerClosesByItsRule()
    {
        QFETCH(QKeySequence, key);
        QFETCH(bool, records);
        ScannerTests::ScannerWorld world;
        if (records)
            world.addRecord();
        auto window = world.window();
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        press(key);
        if (!records) {
            QTRY_VERIFY(!window->isVisible());
            return;
        }
        QPointer<ConfirmAlert> alert = window->findChild<ConfirmAlert *>("closeAlert");
        QVERIFY(alert && alert->isVisible());
        QVERIFY(window->isVisible());
        QTest::keyClick(alert, Qt::Key_Escape);
        QTRY_VERIFY(!alert);
        QVERIFY(window->isVisible());
    }

    // Escape ends what it ends elsewhere first: a note's editing, a search's text; only then
    // does it close the window (here with records: the question).
    void escapeEndsEditingFirst()
    {
        ScannerTests::ScannerWorld world(LINKPACE_SOURCE_DIR "/scenes/demo-home.json");
        auto window = world.window();
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        window->startWifiScan();
        QTRY_VERIFY(!window->wifiListVC()->dataSources().isEmpty());
        const auto asked = [&window] { return window->findChild<ConfirmAlert *>("closeAlert"); };

        auto *table = window->wifiListVC()->findChild<QTableView *>("contentTableView");
        table->setFocus();
        table->edit(table->model()->index(0, WifiListModel::annotationsColumn));
        QTRY_VERIFY(window->wifiListVC()->isEditing());
        press(QKeySequence(Qt::Key_Escape));
        QTRY_VERIFY(!window->wifiListVC()->isEditing());
        QVERIFY(!asked());

        QLineEdit *search = window->wifiListVC()->filterSearchField();
        search->setFocus();
        QTest::keyClicks(search, "Lind");
        press(QKeySequence(Qt::Key_Escape));
        QCOMPARE(search->text(), "");
        QVERIFY(!asked());
        press(QKeySequence(Qt::Key_Escape));
        QVERIFY(asked());
        QVERIFY(window->isVisible());
    }

    // Top to bottom, left to right, from the first Tab on: the details' Refresh, the speed
    // test's Start, the options, the buttons at the bottom, and round again.
    void tabFollowsTheEye()
    {
        World world;
        AppDelegate delegate(world.services());
        QMainWindow *window = delegate.mainWindow();
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QStringList chain;
        for (int step = 0; step < 7; ++step) {
            QTest::keyClick(keyboardFocus(), Qt::Key_Tab);
            chain << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(chain,
                 (QStringList {"refreshButton", "startButton", "displayWifiStatusBar",
                               "displayLinkpaceStatusBar", "checkPhishingWifiButton",
                               "wifiExplorerButton", "referiOS"}));
        QTest::keyClick(keyboardFocus(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), "refreshButton");
        QTest::keyClick(keyboardFocus(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), "referiOS");
    }
};

QTEST_MAIN(tst_Keyboard)
#include "tst_Keyboard.moc"
