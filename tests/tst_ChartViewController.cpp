#include "ChartRecords.h"

#include "Resources/Resources.h"
#include "ScannerCharts/Controller/ChartViewController.h"
#include "ScannerCharts/NetworkDetailView.h"
#include "ScannerCharts/SegmentedControl.h"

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
        std::unique_ptr<ChartViewController> pane(ChartViewController::create());
        QVERIFY(pane);
        QCOMPARE(pane->chartsTabView()->currentIndex(), 1);
        QCOMPARE(pane->tabSegement()->selectedSegment(), 0);
        QCOMPARE(pane->tabSegement()->segmentCount(), 2);
        QCOMPARE(pane->btnSpectrum()->property("tag").toInt(), 2);
        QVERIFY(!pane->lastDetails() && !pane->lastSelectedDetails());
        QVERIFY(pane->tabIsLaunched().isEmpty());
        QCOMPARE(pane->networkDetailView()->objectName(), "networkDetailView");
    }

    void switching_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("otherButtonsOff");
        QTest::newRow("segment 1") << "segment 1" << 2 << false;
        QTest::newRow("segment 0") << "segment 0" << 1 << false;
        QTest::newRow("details button") << "btnNetowrkDetails" << 0 << true;
        QTest::newRow("spectrum button") << "btnSpectrum" << 2 << true;
        QTest::newRow("tag 3") << "tag 3" << 1 << false;
        QTest::newRow("tag -1") << "tag -1" << 1 << false;
        QTest::newRow("not a button") << "object" << 1 << false;
    }

    void switching()
    {
        QFETCH(QString, action);
        QFETCH(int, page);
        QFETCH(bool, otherButtonsOff);
        std::unique_ptr<ChartViewController> pane(ChartViewController::create());
        const QList<QAbstractButton *> buttons {pane->btnNetowrkDetails(), pane->btnSignal(),
                                                pane->btnSpectrum()};
        for (QAbstractButton *button : buttons)
            button->setChecked(true);
        if (action.startsWith("segment")) {
            pane->tabSegement()
                ->findChild<QAbstractButton *>(QStringLiteral("segment") + action.back())
                ->click();
        } else if (action.startsWith("tag")) {
            QPushButton stranger;
            stranger.setProperty("tag", action.mid(4).toInt());
            pane->onClickTabSelectButton(&stranger);
        } else if (action == "object") {
            QObject stranger;
            stranger.setProperty("tag", 0);
            pane->onClickTabSelectButton(&stranger);
        } else {
            pane->findChild<QAbstractButton *>(action)->click(); // checks it off again
            pane->findChild<QAbstractButton *>(action)->setChecked(true);
        }
        QCOMPARE(pane->chartsTabView()->currentIndex(), page);
        for (QAbstractButton *button : buttons) {
            const bool sender = button->objectName() == action;
            QCOMPARE(button->isChecked(), sender || !otherButtonsOff);
        }
        // Buttons leave the segments alone.
        QCOMPARE(pane->tabSegement()->selectedSegment(), action == "segment 1" ? 1 : 0);
    }

    void summary_data()
    {
        QTest::addColumn<int>("gathered");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("line");
        QTest::newRow("a quarter") << 40 << 10 << "40 networks found, 10 shown (25.0%)";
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
            const auto record =
                records.add(wifi(QString::number(i), "net", 1, 6), "#123456", {{at(9, 0, 0), -60}});
            if (i < shown)
                all.append(record);
        }
        std::unique_ptr<ChartViewController> pane(
            ChartViewController::create(nullptr, records.handler()));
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
        std::unique_ptr<ChartViewController> pane(
            ChartViewController::create(nullptr, records.handler()));
        const WifiDetailResultList all {home, cafe};

        pane->reloadChartData({home}, all);
        QCOMPARE(text(pane.get(), "lblWifiName"), displayName("home"));
        pane->btnNetowrkDetails()->click();
        QCOMPARE(pane->networkDetailView()->selectedDetail(), home); // first switch draws
        QVERIFY(pane->tabIsLaunched().value(0));

        pane->reloadChartData({cafe}, all); // page 0 is visible: only it redraws
        QCOMPARE(pane->networkDetailView()->selectedDetail(), cafe);
        pane->tabSegement()->findChild<QAbstractButton *>("segment0")->click();
        QCOMPARE(text(pane.get(), "lblWifiName"), displayName("cafe"));

        // Scanning stopped, the selection cleared on page 1: page 0 must not keep the network.
        pane->reloadChartData({}, all);
        pane->btnNetowrkDetails()->click();
        QVERIFY(pane->findChild<QLabel *>("lblNoSelection")->isVisibleTo(pane.get()));
        QVERIFY(!pane->findChild<QWidget *>("boxDetail")->isVisibleTo(pane.get()));
    }

private:
    static QString displayName(const QString &ssid) { return QChar(0x2068) + ssid + QChar(0x2069); }
};

QTEST_MAIN(tst_ChartViewController)
#include "tst_ChartViewController.moc"
