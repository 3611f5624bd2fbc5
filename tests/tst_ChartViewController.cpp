// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartRecords.h"

#include "Resources/Resources.h"
#include "Scanner/Charts/ChartViewController.h"
#include "Scanner/Charts/NetworkDetailView.h"
#include "Scanner/Charts/SegmentedControl.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

using namespace Linkpace;

namespace {

QString text(const QWidget *root, const char *name)
{
    return root->findChild<QLabel *>(QLatin1String(name))->text();
}

} // namespace

class tst_ChartViewController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Resources::installTranslations(*qApp); }

    void startsOnTheSignalPage()
    {
        auto pane = std::make_unique<ChartViewController>();
        QVERIFY(pane);
        // The controller opens on page 1, the signal chart. Page 0 holds the network details and
        // page 2 the spectrum, which matches the spectrum button's tag of 2 checked below; the
        // segment index is the page minus one.
        QCOMPARE(pane->chartsTabView()->currentIndex(), 1);
        QCOMPARE(pane->tabSegement()->selectedSegment(), 0);
        QCOMPARE(pane->tabSegement()->segmentCount(), 2);
        QCOMPARE(pane->btnSpectrum()->property("tag").toInt(), 2);
        // A new pane has loaded no results and has recorded no page as launched.
        QVERIFY(!pane->lastDetails() && !pane->lastSelectedDetails());
        QVERIFY(pane->tabIsLaunched().isEmpty());
        QCOMPARE(pane->networkDetailView()->objectName(), "networkDetailView");
    }

    // The details button and the segments are one row of tabs: whatever chose the page, the tab
    // of the page shown is the one on.
    void switching_data()
    {
        // Each row lists actions applied in order to a new controller, and the page expected after
        // the last of them.
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<int>("page");
        QTest::newRow("segment 1") << QStringList {"segment 1"} << 2;
        QTest::newRow("segment 0") << QStringList {"segment 1", "segment 0"} << 1;
        QTest::newRow("details button") << QStringList {"btnNetowrkDetails"} << 0;
        QTest::newRow("details button twice")
            << QStringList {"btnNetowrkDetails", "btnNetowrkDetails"} << 0;
        QTest::newRow("details, then a segment")
            << QStringList {"btnNetowrkDetails", "segment 1"} << 2;
        QTest::newRow("spectrum button") << QStringList {"btnSpectrum"} << 2;
        QTest::newRow("details, then signal button")
            << QStringList {"btnNetowrkDetails", "btnSignal"} << 1;
        // A "tag N" row calls the click handler with a push button from outside the pane that
        // carries that tag. Neither 3 nor -1 is one of the pages 0 to 2, and the signal page
        // stays.
        QTest::newRow("tag 3") << QStringList {"tag 3"} << 1;
        QTest::newRow("tag -1") << QStringList {"tag -1"} << 1;
        // A plain QObject is not a button, so even with tag 0 it leaves page 1 in place.
        QTest::newRow("not a button") << QStringList {"object"} << 1;
    }

    void switching()
    {
        QFETCH(QStringList, actions);
        QFETCH(int, page);
        auto pane = std::make_unique<ChartViewController>();
        for (const QString &action : std::as_const(actions)) {
            if (action.startsWith("segment")) {
                // Segment buttons are named "segment" plus their index, so the last character of
                // the action picks the button, e.g. "segment1" for "segment 1".
                pane->tabSegement()
                    ->findChild<QAbstractButton *>(QStringLiteral("segment") + action.back())
                    ->click();
            } else if (action.startsWith("tag")) {
                QPushButton stranger;
                // mid(4) skips "tag ", so "tag -1" yields -1. The sender lives on the stack only
                // for this one call.
                stranger.setProperty("tag", action.mid(4).toInt());
                pane->onClickTabSelectButton(&stranger);
            } else if (action == "object") {
                QObject stranger;
                stranger.setProperty("tag", 0);
                pane->onClickTabSelectButton(&stranger);
            } else {
                // Any other action is the object name of a button inside the pane.
                pane->findChild<QAbstractButton *>(action)->click();
            }
        }
        QCOMPARE(pane->chartsTabView()->currentIndex(), page);
        const QList<QAbstractButton *> buttons {pane->btnNetowrkDetails(), pane->btnSignal(),
                                                pane->btnSpectrum()};
        // Exactly one of the three tab buttons is checked: the one whose index equals the page
        // shown.
        for (int tab = 0; tab < 3; ++tab)
            QCOMPARE(buttons[tab]->isChecked(), tab == page);
        // On the details page (0) this expects -1, with no segment selected. Pages 1 and 2 map to
        // segments 0 and 1.
        QCOMPARE(pane->tabSegement()->selectedSegment(), page - 1);
        // One control names the signal and spectrum pages: the segments.
        QVERIFY(!pane->btnSignal()->isVisibleTo(pane.get()));
        QVERIFY(!pane->btnSpectrum()->isVisibleTo(pane.get()));
        QVERIFY(pane->btnNetowrkDetails()->isVisibleTo(pane.get()));
        QVERIFY(pane->tabSegement()->isVisibleTo(pane.get()));
    }

    void summary_data()
    {
        QTest::addColumn<int>("gathered");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("line");
        // 10 shown out of 40 found is 10 / 40 = 25.0%, printed with one decimal.
        QTest::newRow("a quarter") << 40 << 10 << "40 networks found, 10 shown (25.0%)";
        // With nothing gathered, the line still reads 0.0% even though there is nothing to divide
        // by.
        QTest::newRow("nothing gathered") << 0 << 0 << "0 networks found, 0 shown (0.0%)";
    }

    void summary()
    {
        QFETCH(int, gathered);
        QFETCH(int, shown);
        QFETCH(QString, line);
        ChartRecords records;
        WifiDetailResultList all;
        for (int i = 0; i < gathered; ++i) {
            // Each record gets its index as its first field, the name "net" and one sample of -60.
            // Only the first `shown` records are put in the list.
            const auto record =
                records.add(wifi(QString::number(i), "net", 1, 6), "#123456", {{at(9, 0, 0), -60}});
            if (i < shown)
                all.append(record);
        }
        auto pane = std::make_unique<ChartViewController>();
        pane->setResultHandler(records.handler());
        // The selected list is empty. The list passed holds only the shown records, while the
        // expected line counts every gathered record as found.
        pane->reloadChartData({}, all);
        QCOMPARE(pane->bottomLabel()->text(), line);
        QCOMPARE(pane->lastDetails()->size(), shown);
    }

    // A page is drawn when first shown, and again when lists came while it was hidden; otherwise
    // it keeps what it drew.
    void hiddenPagesCatchUp()
    {
        ChartRecords records;
        const auto home =
            records.add(wifi("aa:01", "home", 2, 36), "#ff1111", {{at(9, 0, 0), -50}});
        const auto cafe = records.add(wifi("aa:02", "cafe", 1, 6), "#11ff11", {{at(9, 0, 0), -70}});
        auto pane = std::make_unique<ChartViewController>();
        pane->setResultHandler(records.handler());
        const WifiDetailResultList all {home, cafe};

        // Page 1 is visible at the start, so it draws the selected home network at once.
        pane->reloadChartData({home}, all);
        QCOMPARE(text(pane.get(), "lblWifiName"), displayName("home"));
        pane->btnNetowrkDetails()->click();
        QCOMPARE(pane->networkDetailView()->selectedDetail(), home); // first switch draws
        QVERIFY(pane->tabIsLaunched().value(0));

        pane->reloadChartData({cafe}, all); // page 0 is visible: only it redraws
        QCOMPARE(pane->networkDetailView()->selectedDetail(), cafe);
        pane->tabSegement()->findChild<QAbstractButton *>("segment0")->click();
        // The signal page was hidden when cafe arrived, so switching back to it redraws it with
        // cafe instead of the home network it last drew.
        QCOMPARE(text(pane.get(), "lblWifiName"), displayName("cafe"));

        // Scanning stopped, the selection cleared on page 1: page 0 must not keep the network.
        pane->reloadChartData({}, all);
        pane->btnNetowrkDetails()->click();
        // The details page is redrawn on this switch with the empty selection: its no-selection
        // label shows and the detail box is hidden.
        QVERIFY(pane->findChild<QLabel *>("lblNoSelection")->isVisibleTo(pane.get()));
        QVERIFY(!pane->findChild<QWidget *>("boxDetail")->isVisibleTo(pane.get()));
    }

private:
    // Wraps the SSID in the same pair of characters the name label puts around it, so the
    // comparison uses the exact label text.
    static QString displayName(const QString &ssid) { return QChar(0x2068) + ssid + QChar(0x2069); }
};

QTEST_MAIN(tst_ChartViewController)
#include "tst_ChartViewController.moc"
