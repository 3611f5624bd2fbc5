// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartRecords.h"
#include "ConsoleCapture.h"
#include "DrawnContrast.h"

#include "Basics/Color.h"
#include "Charts/LineChartView.h"
#include "Resources/Resources.h"
#include "Scanner/Charts/ChartValueLabelView.h"
#include "Scanner/Charts/ChartValues.h"
#include "Scanner/Charts/SignalChartView.h"

#include <QLabel>
#include <QSignalSpy>
#include <QStringList>

#include <QTest>
#include <QWindow>
#include <cmath>

using namespace Linkpace;

namespace {

QString isolated(const QString &text)
{
    return QChar(0x2068) + text + QChar(0x2069);
}

QList<ChartEntry> entriesOf(const ChartDataSet &set)
{
    QList<ChartEntry> entries;
    for (qsizetype i = 0; i < set.entryCount(); ++i)
        entries.append(set.entryAt(i));
    return entries;
}

} // namespace

class tst_SignalChartView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Resources::installTranslations(*qApp); }

    void selectionDecidesOpacityAndFill_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<bool>("withCopy");
        QTest::addColumn<QString>("name");
        QTest::newRow("none") << QList<int>() << false << "";
        QTest::newRow("one") << QList<int> {1} << false << isolated("b");
        QTest::newRow("two") << QList<int> {0, 2} << false << "";
        // A record of equal contents is not the shown one: it is named, but no line is chosen.
        QTest::newRow("an equal copy") << QList<int>() << true << isolated("a");
    }

    void selectionDecidesOpacityAndFill()
    {
        QFETCH(QList<int>, selected);
        QFETCH(bool, withCopy);
        QFETCH(QString, name);
        ChartRecords records;
        WifiDetailResultList all;
        for (const char *ssid : {"a", "b", "c"})
            all.append(records.add(wifi(QString("aa:") + ssid, ssid, 1, 6), "#ff0000",
                                   {{at(9, 0, 0), -50}}));
        WifiDetailResultList chosen;
        for (int index : selected)
            chosen.append(all[index]);
        if (withCopy)
            chosen.append(std::make_shared<WifiDetailResult>(all[0]->wifiDetail()));

        auto page = std::make_unique<SignalChartView>();
        page->updateSelectedDetails(chosen, all);
        const auto &sets = page->findChild<LineChartView *>("signalChartView")->data()->dataSets;
        QCOMPARE(sets.size(), size_t(3));
        for (int i = 0; i < 3; ++i) {
            const bool on = selected.contains(i);
            QCOMPARE(sets[size_t(i)]->color().alphaF(), on ? 1.0f : 0.2f);
            QCOMPARE(sets[size_t(i)]->effectiveFillColor().alpha(), on ? 204 : 0);
            QCOMPARE(sets[size_t(i)]->mode(), LineChartDataSet::Mode::Stepped);
        }
        QCOMPARE(page->findChild<QLabel *>("lblWifiName")->text(), name);
        QCOMPARE(page->findChild<QLabel *>("lblBssid")->text().isEmpty(), name.isEmpty());
    }

    // Record colours go down to #111111 and the plot is black: a line, and the fill under a
    // selected one, are drawn in the nearest lighter shade that reads there at 3:1, as drawn; a
    // colour that reads already is drawn as it is.
    void darkColoursReadOnThePlot_data() { darkRecordColourRows(); }

    void darkColoursReadOnThePlot()
    {
        QFETCH(QString, color);
        ChartRecords records;
        const auto net = records.add(wifi("aa:01", "net", 1, 6), color,
                                     {{at(9, 0, 0), -55}, {at(9, 0, 30), -55}});
        auto page = std::make_unique<SignalChartView>();
        page->resize(800, 300);
        page->show();
        page->updateSelectedDetails({net}, {net});
        auto *chart = page->findChild<LineChartView *>("signalChartView");
        auto *plot = page->findChild<QWidget *>("chartBackgroundView");
        (void)chart->grab(); // starts the drawing
        QTRY_VERIFY(chart->isPlotCurrent());
        const QImage picture = plot->grab().toImage();
        const QPointF origin = chart->mapTo(plot, QPoint(0, 0));
        const double middle = at(9, 0, 15) / 1000.0;
        const auto pixel = [&](double y) {
            return (chart->pixelForValues(middle, y) + origin).toPoint();
        };

        const QColor black = picture.pixelColor(pixel(75));
        QCOMPARE(black, QColor(Qt::black));
        // Between the grid lines at 40 and 50.
        const QColor line = DrawnContrast::topOfDrawing(picture, pixel(48).x(), pixel(48).y(),
                                                        pixel(42).y(), black);
        const QColor fill = picture.pixelColor(pixel(25));
        QVERIFY2(Color::contrastRatio(line, black) >= 3.0, qPrintable(line.name()));
        QVERIFY2(Color::contrastRatio(fill, black) >= 3.0, qPrintable(fill.name()));
        if (Color::contrastRatio(QColor(color), black) >= 3.0)
            QCOMPARE(line, QColor(color));
    }

    // Record colours across their range (each channel 0x11 to 0xff), laid as the charts lay
    // them (opaque, or at 0.9 or 0.8 over black), read at 3:1; one that reads already stays. A
    // faint line keeps the opaque shade, faint.
    void everyRecordColourReads()
    {
        QStringList channels;
        for (QChar high : QString("123456789abcdef"))
            for (QChar low : QString("1f"))
                channels << QString(high) + low;
        const QColor black(Qt::black);
        const auto colour = [](const QString &hex, double alpha) {
            QColor color(hex);
            color.setAlphaF(float(alpha));
            return color;
        };
        for (const QString &red : std::as_const(channels))
            for (const QString &green : std::as_const(channels))
                for (const QString &blue : std::as_const(channels)) {
                    const QString hex = '#' + red + green + blue;
                    for (double alpha : {1.0, 0.9, 0.8}) {
                        const QColor own = colour(hex, alpha);
                        const QColor laid = plotColor(own);
                        QCOMPARE(laid.alphaF(), own.alphaF());
                        const double reads = Color::contrastRatio(Color::over(laid, black), black);
                        QVERIFY2(reads >= 3.0, qPrintable(hex + " " + QString::number(reads)));
                        if (Color::contrastRatio(Color::over(own, black), black) >= 3.0)
                            QCOMPARE(laid, own);
                    }
                    QColor faint = plotColor(colour(hex, 0.2));
                    QCOMPARE(faint.alphaF(), 0.2f);
                    faint.setAlphaF(1);
                    QCOMPARE(faint, plotColor(colour(hex, 1.0)));
                }
    }

    void stepsAndHover()
    {
        ChartRecords records;
        const auto net =
            records.add(wifi("aa:01", "net", 1, 6), "#00ff00",
                        {{at(9, 14, 50), -60}, {at(9, 15, 0), -61}, {at(9, 14, 55), -62}});
        auto page = std::make_unique<SignalChartView>();
        page->resize(800, 300);
        page->show();
        page->updateSelectedDetails({net}, {net});
        auto *chart = page->findChild<LineChartView *>("signalChartView");
        const QList<ChartEntry> entries = entriesOf(*chart->data()->dataSets.front());
        QCOMPARE(entries.size(), 3);
        const double start = at(9, 14, 50) / 1000.0;
        QCOMPARE(entries[0], (ChartEntry {start, 40}));
        QCOMPARE(entries[1], (ChartEntry {start + 5, 38}));
        QCOMPARE(entries[2], (ChartEntry {start + 10, 39}));

        ConsoleCapture console;
        const QPointF sample =
            chart->pixelForValues(start + 10, 39) + QPointF(chart->mapTo(page.get(), QPoint(0, 0)));
        page->mouseEntered();
        page->mouseMoved(sample + QPointF(-2, 40));
        QCOMPARE(page->labelView()->value(), "39.0");
        QCOMPARE(page->findChild<QLabel *>("timeLabel")->text(), "09:15:00");
        QVERIFY(page->findChild<QLabel *>("timeLabel")->isVisibleTo(page.get()));

        // A click prints the entry and its highlight and keeps the sample highlighted.
        QTest::mouseClick(chart, Qt::LeftButton, {}, chart->pixelForValues(start, 40).toPoint());
        QCOMPARE(console.lines().size(), 1);
        QVERIFY(console.lines().front().contains(" --> "));
        QCOMPARE(chart->highlighted()->y, 40.0);

        page->mouseExited();
        QVERIFY(!page->labelView()->isVisibleTo(page.get()));
        QVERIFY(!chart->highlighted());
    }

    // Moves of the real pointer over the chart, and over the value label that floats beside the
    // highlighted sample, reach the page.
    void hoverFollowsThePointer()
    {
        ChartRecords records;
        QList<std::pair<qint64, qint64>> beacons;
        for (int i = 0; i < 30; ++i)
            beacons.append({at(9, 0, i), -40 - i});
        const auto net = records.add(wifi("aa:01", "net", 1, 6), "#00ff00", beacons);
        auto page = std::make_unique<SignalChartView>();
        page->resize(800, 300);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        page->updateSelectedDetails({net}, {net});
        auto *chart = page->findChild<LineChartView *>("signalChartView");
        const double start = at(9, 0, 0) / 1000.0;
        const auto inPage = [&](QPointF inChart) {
            return (inChart + QPointF(chart->mapTo(page.get(), QPoint(0, 0)))).toPoint();
        };

        QTest::mouseMove(page->windowHandle(), inPage(chart->pixelForValues(start + 10, 50)));
        QVERIFY(page->labelView());
        QCOMPARE(page->labelView()->value(), "50.0");
        QCOMPARE(page->findChild<QLabel *>("timeLabel")->text(), "09:00:10");
        QVERIFY(page->findChild<QLabel *>("timeLabel")->isVisibleTo(page.get()));
        QCOMPARE(chart->highlighted()->x, start + 10);

        // The label stands right of the sample, over later ones.
        const QRect label = page->labelView()->geometry();
        QTest::mouseMove(page->windowHandle(),
                         inPage(QPointF(label.right() - 2, label.center().y())));
        QVERIFY2(chart->highlighted()->x > start + 10, qPrintable(page->labelView()->value()));
    }

    // Hovering a sample at any height: the value label and the time label never cover each
    // other (near the top the value goes below the sample, as the time stands at the top).
    void hoverLabelsNeverCoverEachOther_data()
    {
        QTest::addColumn<int>("rssi");
        QTest::newRow("at the top") << 0;
        QTest::newRow("near the top") << -8;
        QTest::newRow("middle") << -50;
        QTest::newRow("bottom") << -100;
    }
    void hoverLabelsNeverCoverEachOther()
    {
        QFETCH(int, rssi);
        ChartRecords records;
        const auto net =
            records.add(wifi("aa:01", "net", 1, 6), "#00ff00",
                        {{at(9, 0, 0), rssi}, {at(9, 0, 5), rssi}, {at(9, 0, 10), rssi}});
        auto page = std::make_unique<SignalChartView>();
        page->resize(800, 300);
        page->show();
        page->updateSelectedDetails({net}, {net});
        auto *chart = page->findChild<LineChartView *>("signalChartView");
        const QPointF sample = chart->pixelForValues(at(9, 0, 5) / 1000.0, rssi + 100);
        page->mouseMoved(sample + QPointF(chart->mapTo(page.get(), QPoint(0, 0))));
        page->mouseEntered();
        QVERIFY(page->labelView());
        const QRect value = page->labelView()->geometry();
        const QRect time = page->findChild<QLabel *>("timeLabel")->geometry();
        QVERIFY2(!value.intersects(time),
                 qPrintable(QStringLiteral("%1,%2 %3x%4 over %5,%6 %7x%8")
                                .arg(value.x())
                                .arg(value.y())
                                .arg(value.width())
                                .arg(value.height())
                                .arg(time.x())
                                .arg(time.y())
                                .arg(time.width())
                                .arg(time.height())));
        // Beside the sample still, in its column.
        QVERIFY(value.left() >= qRound(sample.x()) && value.left() <= qRound(sample.x()) + 4);
    }

    // The lines are kept between redraws: a later scan's beacons join them in time order (the
    // clock may step back), a new selection restyles them, and a network shown again after a
    // redraw without it has every beacon.
    void laterScansJoinTheLines()
    {
        ChartRecords records;
        const WifiDetail first = wifi("aa:01", "a", 1, 6);
        const auto a = records.add(first, "#00ff00", {{at(9, 0, 0), -60}});
        const auto b = records.add(wifi("aa:02", "b", 1, 6), "#0000ff", {{at(9, 0, 0), -70}});
        auto page = std::make_unique<SignalChartView>();
        auto *chart = page->findChild<LineChartView *>("signalChartView");
        page->updateSelectedDetails({a}, {a, b});
        records.add(first, "#00ff00", {{at(9, 0, 10), -50}, {at(9, 0, 5), -55}});
        page->updateSelectedDetails({b}, {a, b});
        const double start = at(9, 0, 0) / 1000.0;
        const QList<ChartEntry> grown {{start, 40}, {start + 5, 45}, {start + 10, 50}};
        QCOMPARE(entriesOf(*chart->data()->dataSets[0]), grown);
        QCOMPARE(chart->data()->dataSets[0]->xMax(), start + 10);
        QCOMPARE(chart->data()->dataSets[0]->effectiveFillColor().alpha(), 0);
        QCOMPARE(chart->data()->dataSets[1]->effectiveFillColor().alpha(), 204);
        // A line whose beacons are in time order reads them from the record, not held again.
        QCOMPARE(entriesOf(*chart->data()->dataSets[1]), (QList<ChartEntry> {{start, 30}}));
        QVERIFY(chart->data()->dataSets[1]->entries().isEmpty());

        page->updateSelectedDetails({}, {b});
        records.add(first, "#00ff00", {{at(9, 0, 15), -45}});
        page->updateSelectedDetails({}, {a, b});
        const QList<ChartEntry> again = grown + QList<ChartEntry> {{start + 15, 55}};
        QCOMPARE(entriesOf(*chart->data()->dataSets[0]), again);
    }

    void drawingOnTheWorkerReadsWhatItWasHanded_data()
    {
        QTest::addColumn<bool>("redrawn");
        QTest::newRow("scans merged meanwhile") << false;
        QTest::newRow("scans merged and another network selected meanwhile") << true;
    }

    // The page draws its lines on a worker: a drawing reads the beacons and the styles as they
    // were when it started, while the main thread merges many more scans into the same records;
    // one started before the next redraw is dropped, never shown after it. One network's clock
    // stepped back (its line holds sorted entries).
    void drawingOnTheWorkerReadsWhatItWasHanded()
    {
        QFETCH(bool, redrawn);
        constexpr int kHanded = 300;
        constexpr int kLater = 6000;
        const auto scan = [](ChartRecords &records, int from, int to) {
            WifiDetailResultList all;
            for (int n = 0; n < 3; ++n) {
                QList<std::pair<qint64, qint64>> beacons;
                for (int i = from; i < to; ++i)
                    beacons.append({at(9, 0, 0) + i * 5000 - (n == 2 && i >= 100) * 600000,
                                    -40 - (i / 7 + n * 13) % 50});
                all.append(records.add(wifi(QStringLiteral("aa:0%1").arg(n), "net", 1, 6),
                                       QStringList {"#ff0000", "#00ff00", "#3399ff"}[n], beacons));
            }
            return all;
        };
        const auto shownPage = [] {
            auto page = std::make_unique<SignalChartView>();
            page->resize(800, 300);
            page->show();
            return page;
        };
        const auto drawn = [](LineChartView *chart) {
            (void)chart->grab(); // starts the drawing
            [[maybe_unused]] const bool done =
                QTest::qWaitFor([chart] { return chart->isPlotCurrent(); });
            return chart->grab().toImage();
        };

        ChartRecords records;
        const WifiDetailResultList handed = scan(records, 0, kHanded);
        auto page = shownPage();
        auto *chart = page->findChild<LineChartView *>("signalChartView");
        QSignalSpy plotted(chart, &ChartViewBase::plotDrawn);
        page->updateSelectedDetails({handed[0]}, handed);
        (void)chart->grab();
        QVERIFY(!chart->isPlotCurrent());
        const WifiDetailResultList later = scan(records, kHanded, kLater);
        if (redrawn)
            page->updateSelectedDetails({later[1]}, later);
        QTRY_VERIFY(chart->isPlotCurrent());
        QCOMPARE(plotted.count(), 1);

        ChartRecords expected;
        const WifiDetailResultList shown = scan(expected, 0, redrawn ? kLater : kHanded);
        auto reference = shownPage();
        reference->updateSelectedDetails({shown[redrawn ? 1 : 0]}, shown);
        QCOMPARE(chart->grab().toImage(),
                 drawn(reference->findChild<LineChartView *>("signalChartView")));
    }

    // The first scan: one beacon each, no time span yet; and a page with nothing to show.
    void firstScanAndNothing()
    {
        ChartRecords records;
        const auto net = records.add(wifi("aa:01", "net", 1, 6), "#00ff00", {{at(9, 0, 0), -60}});
        auto page = std::make_unique<SignalChartView>();
        page->resize(800, 300);
        page->show();
        page->updateSelectedDetails({}, {net});
        auto *chart = page->findChild<LineChartView *>("signalChartView");
        const auto range = chart->visibleRange();
        QVERIFY(range.xMin < at(9, 0, 0) / 1000.0 && at(9, 0, 0) / 1000.0 < range.xMax);
        page->mouseMoved(QPointF(chart->mapTo(page.get(), QPoint(5, 5))));
        QCOMPARE(page->labelView()->value(), "40.0");

        // A few seconds of scanning: each label a whole second, each reading another time.
        const auto seconds = chart->xAxis().axisValues(at(9, 0, 0) / 1000.0, at(9, 0, 5) / 1000.0);
        QStringList labels;
        for (double value : seconds) {
            QCOMPARE(value, std::floor(value));
            labels << chart->xAxis().label(value);
        }
        QCOMPARE(labels.size(), 6);
        QCOMPARE(labels.removeDuplicates(), 0);

        page->updateSelectedDetails({}, {});
        QVERIFY(!chart->highlightForPoint({10, 10}));
        QCOMPARE(chart->noDataText(), "No data yet.");
    }
};

QTEST_MAIN(tst_SignalChartView)
#include "tst_SignalChartView.moc"
