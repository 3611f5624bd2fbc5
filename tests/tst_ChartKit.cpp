// SPDX-License-Identifier: GPL-3.0-or-later
#include "Charts/BarChartView.h"
#include "Charts/LineChartView.h"
#include "Charts/RasterBands.h"
#include "Charts/SettledPixels.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace Linkpace;

namespace {

std::shared_ptr<LineChartData>
lineData(QList<ChartEntry> entries, LineChartDataSet::Mode mode = LineChartDataSet::Mode::Linear)
{
    auto set = std::make_shared<LineChartDataSet>(std::move(entries));
    set->setMode(mode);
    auto data = std::make_shared<LineChartData>();
    data->dataSets.push_back(set);
    return data;
}

QImage rendered(QWidget &chart)
{
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    chart.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// How many pixels of the column are (nearly) the colour.
int pixelsOf(const QImage &image, int x, QColor color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QColor pixel = image.pixelColor(x, y);
        if (std::abs(pixel.red() - color.red()) < 8 && std::abs(pixel.green() - color.green()) < 8
            && std::abs(pixel.blue() - color.blue()) < 8)
            ++count;
    }
    return count;
}

} // namespace

class tst_ChartKit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void axisValues_data()
    {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<int>("labelCount");
        QTest::addColumn<double>("granularity");
        QTest::addColumn<QList<double>>("values");
        QTest::newRow("channel slots")
            << 0.0 << 5.0 << 5 << 1.0 << QList<double> {0, 1, 2, 3, 4, 5};
        QTest::newRow("signal grid")
            << 0.0 << 100.0 << 6 << 20.0 << QList<double> {0, 20, 40, 60, 80, 100};
        QTest::newRow("granularity wins") << 0.0 << 3.0 << 10 << 1.0 << QList<double> {0, 1, 2, 3};
        QTest::newRow("round step inside") << 3.0 << 47.0 << 4 << 0.0 << QList<double> {20, 40};
        QTest::newRow("no range") << 5.0 << 5.0 << 4 << 0.0 << QList<double>();
    }

    void axisValues()
    {
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(int, labelCount);
        QFETCH(double, granularity);
        QFETCH(QList<double>, values);
        ChartAxis axis;
        axis.setLabelCount(labelCount);
        axis.setGranularity(granularity);
        QCOMPARE(axis.axisValues(min, max), values);
    }

    // Entries come sorted by x (a clock stepped back) without values that are no number, so the
    // nearest entry is found by binary search; appended ones keep the order.
    void dataSetKeepsEntriesInOrder()
    {
        LineChartDataSet set({{30, 1}, {10, 2}, {qQNaN(), 3}, {20, qInf()}, {20, 4}, {10, 5}});
        QCOMPARE(set.entries(), (QList<ChartEntry> {{10, 2}, {10, 5}, {20, 4}, {30, 1}}));
        QCOMPARE(set.entryIndexNearestX(24), 2);
        QCOMPARE(set.entryIndexNearestX(25), 2); // ties go to the sample current at x
        QCOMPARE(set.entryIndexNearestX(-100), 0);
        QCOMPARE(set.entryIndexNearestX(100), 3);
        set.addEntry({15, 9});
        set.addEntry({40, -1});
        QCOMPARE(set.entries()[2], (ChartEntry {15, 9}));
        QCOMPARE(set.yMax(), 9.0);
        QCOMPARE(set.yMin(), -1.0);
        QCOMPARE(set.xMax(), 40.0);
        QCOMPARE(LineChartDataSet(QList<ChartEntry>()).entryIndexNearestX(1), -1);
    }

    void lineHighlightIsTheNearestEntry()
    {
        LineChartView chart;
        chart.resize(220, 120);
        chart.setMinOffset(10);
        chart.xAxis().setDrawLabelsEnabled(false);
        chart.leftAxis().setAxisMinimum(0);
        chart.leftAxis().setAxisMaximum(100);
        auto data = lineData({{0, 10}, {10, 50}, {20, 90}});
        auto low = std::make_shared<LineChartDataSet>(QList<ChartEntry> {{10, 5}});
        data->dataSets.push_back(low);
        auto muted = std::make_shared<LineChartDataSet>(QList<ChartEntry> {{11, 60}});
        muted->setHighlightEnabled(false);
        data->dataSets.push_back(muted);
        chart.setData(data);

        QCOMPARE(chart.plotRect(), QRectF(10, 10, 200, 100));
        QCOMPARE(chart.pixelForValues(10, 50), QPointF(110, 60));
        // Nearest by x, then by y between the two entries at x 10.
        const auto upper = chart.highlightForPoint({112, 20});
        QVERIFY(upper);
        QCOMPARE(upper->x, 10.0);
        QCOMPARE(upper->y, 50.0);
        QCOMPARE(upper->dataSetIndex, 0);
        QCOMPARE(upper->pixel, QPointF(110, 60));
        const auto lower = chart.highlightForPoint({108, 110});
        QCOMPARE(lower->dataSetIndex, 1);
        QCOMPARE(chart.dataSetAtPoint({108, 110}), low.get());
        QCOMPARE(chart.highlightForPoint({209, 0})->x, 20.0);

        // A click highlights and tells; new data drops the highlight.
        QSignalSpy selected(&chart, &ChartViewBase::chartValueSelected);
        QTest::mouseClick(&chart, Qt::LeftButton, {}, QPoint(190, 20));
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.front().at(0).value<ChartEntry>(), (ChartEntry {20, 90}));
        QCOMPARE(chart.highlighted()->x, 20.0);
        chart.setData(lineData({{0, 1}}));
        QVERIFY(!chart.highlighted());
        chart.setData(nullptr);
        QVERIFY(!chart.highlightForPoint({100, 50}));
    }

    void barsFitAndHighlightByX()
    {
        BarChartView chart;
        chart.resize(120, 120);
        chart.setMinOffset(10);
        chart.xAxis().setDrawLabelsEnabled(false);
        chart.leftAxis().setAxisMinimum(0);
        chart.leftAxis().setAxisMaximum(100);
        chart.setFitBars(true);
        auto data = std::make_shared<BarChartData>();
        data->dataSet = std::make_shared<BarChartDataSet>(QList<ChartEntry> {{0, 35}, {1, 80}});
        data->dataSet->setColor(Qt::lightGray);
        data->barWidth = 0.5;
        chart.setData(data);
        // The outer bars show whole: the range is widened by half a bar.
        QCOMPARE(chart.visibleRange().xMin, -0.25);
        QCOMPARE(chart.visibleRange().xMax, 1.25);
        const auto highlight = chart.highlightForPoint({95, 100});
        QCOMPARE(highlight->x, 1.0);
        QCOMPARE(highlight->pixel, QPointF(10 + 1.25 / 1.5 * 100, 30));

        data->dataSet->setHighlightColor(Qt::red);
        data->dataSet->setHighlightAlpha(1.0);
        chart.highlightValue(highlight);
        const QImage image = rendered(chart);
        QCOMPARE(image.pixelColor(93, 100), QColor(Qt::red));
        QCOMPARE(image.pixelColor(27, 100), QColor(Qt::lightGray));
        QCOMPARE(image.pixelColor(27, 45), QColor(Qt::black)); // above the bar of 35
    }

    // A stepped line: one horizontal run per value at its height, one step where it changes,
    // the area under it filled; a single sample still shows.
    void steppedLineAndFill()
    {
        LineChartView chart;
        chart.resize(120, 120);
        chart.setMinOffset(10);
        chart.xAxis().setEnabled(false);
        chart.leftAxis().setEnabled(false);
        chart.leftAxis().setAxisMinimum(0);
        chart.leftAxis().setAxisMaximum(100);
        auto data = lineData({{0, 40}, {50, 80}, {100, 80}}, LineChartDataSet::Mode::Stepped);
        LineChartDataSet &set = *data->dataSets.front();
        set.setColor(Qt::green);
        set.setLineWidth(2);
        set.setDrawFilledEnabled(true);
        set.setFillColor(Qt::blue);
        set.setFillAlpha(1.0);
        chart.setData(data);
        QImage image = rendered(chart);
        // x 0...50 at 40 (y 70), then 80 (y 30).
        QCOMPARE(image.pixelColor(30, 70), QColor(Qt::green));
        QCOMPARE(image.pixelColor(30, 69), QColor(Qt::green));
        QCOMPARE(image.pixelColor(30, 90), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(30, 50), QColor(Qt::black));
        QCOMPARE(image.pixelColor(90, 30), QColor(Qt::green));
        QCOMPARE(image.pixelColor(90, 50), QColor(Qt::blue));
        QCOMPARE(pixelsOf(image, 60, Qt::green), 40 + 2); // the step, 30...70, and its stroke
        QCOMPARE(image.pixelColor(111, 50), QColor(Qt::black)); // nothing outside the plot

        chart.setData(lineData({{5, 50}}, LineChartDataSet::Mode::Stepped));
        image = rendered(chart);
        QVERIFY(pixelsOf(image, 60, QColor(140, 234, 255)) > 0);
    }

    // Grid lines are whole pixels: a column over the rows inside the plot, a row from the plot's
    // left pixel to its right one; even along their length, blended twice where they cross.
    void backgroundDrawingShowsTheLatestData_data()
    {
        QTest::addColumn<QSize>("resizedTo");
        QTest::newRow("data replaced while drawing") << QSize(200, 120);
        QTest::newRow("resized while drawing") << QSize(240, 150);
    }

    // A chart drawing off the main thread shows what the main thread draws, from the data and
    // size it has now: a drawing started before a change is dropped, never shown after it.
    void backgroundDrawingShowsTheLatestData()
    {
        QFETCH(QSize, resizedTo);
        const auto older = lineData({{0, 10}, {100, 90}});
        const auto newer = lineData({{0, 90}, {100, 10}});
        for (const auto &data : {older, newer})
            data->dataSets.front()->setDrawFilledEnabled(true);
        LineChartView reference;
        reference.resize(resizedTo);
        reference.setData(newer);
        const QImage expected = rendered(reference);

        LineChartView chart;
        chart.setDrawsInBackground(true);
        chart.resize(200, 120);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        QSignalSpy drawn(&chart, &ChartViewBase::plotDrawn);
        chart.setData(older);
        (void)rendered(chart); // starts drawing the older data
        QVERIFY(!chart.isPlotCurrent());
        chart.resize(resizedTo);
        chart.setData(newer);
        QTRY_VERIFY(chart.isPlotCurrent());
        QCOMPARE(drawn.count(), 1);
        QCOMPARE(rendered(chart), expected);
    }

    // Axis labels are drawn in the chart's own font, the one they are measured and placed in,
    // whatever the application's font (a platform theme sets it once the charts are up); a new
    // chart font lays the chart out again.
    void labelsFollowTheChartsFont()
    {
        LineChartView chart;
        chart.resize(200, 120);
        chart.xAxis().setLabelTextColor(Qt::white);
        chart.setData(lineData({{0, 10}, {100, 90}}));
        const QImage before = rendered(chart);
        const QFont application = QApplication::font();
        const auto restore = qScopeGuard([application] { QApplication::setFont(application); });
        QFont larger = application;
        larger.setPointSizeF(application.pointSizeF() * 2.5);
        QApplication::setFont(larger);
        QCOMPARE(chart.font().pointSizeF(), 9.0);
        chart.resize(201, 120); // drawn anew
        chart.resize(200, 120);
        QCOMPARE(rendered(chart), before);

        const double plotHeight = chart.plotRect().height();
        QFont bigger = chart.font();
        bigger.setPointSizeF(18);
        chart.setFont(bigger);
        QVERIFY(chart.plotRect().height() < plotHeight);
    }

    void gridLines()
    {
        LineChartView chart;
        chart.resize(120, 120);
        chart.setMinOffset(10);
        chart.xAxis().setDrawLabelsEnabled(false);
        for (ChartAxis *axis : {&chart.xAxis(), &chart.leftAxis()}) {
            axis->setAxisMinimum(0);
            axis->setAxisMaximum(100);
            axis->setGranularity(20);
            axis->setLabelCount(5);
        }
        auto data = lineData({{50, 50}});
        data->dataSets.front()->setLineWidth(0);
        chart.setData(data);
        const QImage image = rendered(chart);
        // Lines every 20 pixels from 10 to 110 on both axes: the grid's grey over black, once or
        // twice.
        const QColor line(45, 45, 45);
        const QColor crossing(74, 74, 74);
        const auto onGrid = [](int pixel) {
            return pixel >= 10 && pixel <= 110 && pixel % 20 == 10;
        };
        for (int y = 0; y < image.height(); ++y) {
            const QColor expected = y < 10 || y > 110 ? QColor(Qt::black)
                : onGrid(y) && y < 110                ? crossing
                                                      : line;
            QCOMPARE(image.pixelColor(30, y), expected);
        }
        for (int x = 0; x < image.width(); ++x) {
            const QColor expected = x < 10 || x > 110 ? QColor(Qt::black)
                : onGrid(x)                           ? crossing
                                                      : line;
            QCOMPARE(image.pixelColor(x, 50), expected);
        }
    }

    // Ten times the samples in the same width draw the same picture: samples that share a pixel
    // column are merged, so the work follows the width.
    void manySamplesMergeIntoColumns()
    {
        const auto draw = [](int samples) {
            LineChartView chart;
            chart.resize(300, 100);
            chart.xAxis().setEnabled(false);
            chart.leftAxis().setEnabled(false);
            QList<ChartEntry> entries;
            for (int i = 0; i < samples; ++i)
                entries.append({double(i) / samples, double((i * 7 / samples) % 3)});
            auto data = lineData(entries, LineChartDataSet::Mode::Stepped);
            data->dataSets.front()->setLineWidth(2);
            chart.setData(data);
            return rendered(chart);
        };
        QCOMPARE(draw(7000), draw(70000));
    }

    // A translucent fill under enough later fills cannot show and is left out: the picture of a
    // dozen stacked fills, each over the one before, is that of the last four alone to within one
    // colour step.
    void fillsUnderLaterFillsLookTheSame()
    {
        const auto draw = [](int from) {
            LineChartView chart;
            chart.resize(200, 140);
            chart.xAxis().setEnabled(false);
            chart.leftAxis().setEnabled(false);
            chart.xAxis().setAxisMinimum(0);
            chart.xAxis().setAxisMaximum(100);
            chart.leftAxis().setAxisMinimum(0);
            chart.leftAxis().setAxisMaximum(100);
            auto data = std::make_shared<LineChartData>();
            for (int i = 0; i < 12; ++i) {
                // Each later line higher, with a step up where the column tops change.
                const double y = 20 + 5 * i;
                auto set = std::make_shared<LineChartDataSet>(
                    QList<ChartEntry> {{0, y}, {50, y + 10}, {100, y + 10}});
                set->setMode(LineChartDataSet::Mode::Stepped);
                set->setColor(QColor::fromHsv(30 * i, 255, 255));
                set->setLineWidth(2);
                set->setDrawFilledEnabled(true);
                set->setFillColor(set->color());
                set->setFillAlpha(0.8);
                if (i >= from)
                    data->dataSets.push_back(set);
                else
                    data->dataSets.push_back(
                        std::make_shared<LineChartDataSet>(QList<ChartEntry> {}));
            }
            chart.setData(data);
            return rendered(chart);
        };
        const QImage all = draw(0);
        const QImage lastFour = draw(8);
        for (int y = 0; y < all.height(); ++y) {
            for (int x = 0; x < all.width(); ++x) {
                const QColor a = all.pixelColor(x, y);
                const QColor b = lastFour.pixelColor(x, y);
                QVERIFY2(std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1
                             && std::abs(a.blue() - b.blue()) <= 1,
                         qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
            }
        }
    }

    // Rectangles drawn under one another, thousands over the same pixels: leaving out the pixels
    // they can no longer change gives the same picture, whatever the shapes' alpha.
    void settledPixelsAreLeftAsTheyAre_data()
    {
        QTest::addColumn<int>("alpha");
        QTest::newRow("faint") << 51;
        QTest::newRow("faintest left out") << 63;
        QTest::newRow("just too strong to leave out") << 64;
        QTest::newRow("a fill") << 204;
        QTest::newRow("opaque") << 255;
    }
    void settledPixelsAreLeftAsTheyAre()
    {
        QFETCH(int, alpha);
        const auto draw = [alpha](SettledPixels *settled) {
            QImage image(120, 90, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            if (settled)
                settled->reset(image.size());
            QPainter painter(&image);
            painter.setCompositionMode(QPainter::CompositionMode_DestinationOver);
            QRandomGenerator random(7);
            for (int shape = 0; shape < 3000; ++shape) {
                // Mostly faint strokes, wide and tall, some of the colour under test between.
                const bool tall = random.bounded(2) == 0;
                const QRect rect(random.bounded(-10, 120), random.bounded(-10, 90),
                                 tall ? 2 : random.bounded(1, 80),
                                 tall ? random.bounded(1, 70) : 2);
                const QColor color =
                    QColor::fromHsv(random.bounded(360), 200, 255, shape % 5 == 0 ? alpha : 51);
                RasterBands::fillRects(painter, {rect}, color, settled);
            }
            return image;
        };
        SettledPixels settled;
        QCOMPARE(draw(&settled), draw(nullptr));
    }

    // A long line's buckets, grown batch by batch while the x range widens (the buckets merging
    // in pairs at each doubling), hold what merging all entries afresh gives; so do they after
    // the rows change or an entry goes in before the last.
    void bucketsGrowLikeAFreshMerge_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("batch");
        QTest::addColumn<bool>("newRows");
        QTest::addColumn<bool>("earlierEntry");
        QTest::newRow("one at a time") << 3000 << 1 << false << false;
        QTest::newRow("in batches") << 5000 << 37 << false << false;
        QTest::newRow("rows change") << 2000 << 5 << true << false;
        QTest::newRow("an earlier entry") << 2000 << 5 << false << true;
    }
    void bucketsGrowLikeAFreshMerge()
    {
        QFETCH(int, entries);
        QFETCH(int, batch);
        QFETCH(bool, newRows);
        QFETCH(bool, earlierEntry);
        // As the signal chart maps its range: 300 columns over the whole x span.
        const auto mappingFor = [](const ChartDataSet &set, double height) {
            ColumnMapping mapping;
            mapping.left = 10;
            mapping.columns = 300;
            mapping.plotLeft = 10;
            mapping.xMin = set.xMin();
            mapping.xScale = 300 / std::max(set.xMax() - set.xMin(), 1.0);
            mapping.plotBottom = 10 + height;
            mapping.yScale = height / 100;
            return mapping;
        };
        LineChartDataSet set(QList<ChartEntry> {});
        SteppedBucketCache grown(0.5);
        for (int i = 0; i < entries; ++i) {
            set.addEntry({1714814100.0 + 5 * i, double((i * 7919) % 101)});
            if (i % batch == 0)
                grown.update(set, set.revision(), mappingFor(set, 280));
        }
        if (earlierEntry)
            set.addEntry({1714814100.0 + 5 * 1000 + 1, 100});
        const double height = newRows ? 200 : 280;
        grown.update(set, set.revision(), mappingFor(set, height));
        SteppedBucketCache fresh(0.5);
        fresh.update(set, set.revision(), mappingFor(set, height));
        QVERIFY(grown.exponent() > 0);
        QCOMPARE(grown.exponent(), fresh.exponent());
        QCOMPARE(grown.firstBucket(), fresh.firstBucket());
        QVERIFY(grown.buckets() == fresh.buckets());

        // Merged into columns, the buckets leave no column of the line out.
        SteppedColumns columns;
        columns.top.assign(300, SteppedColumns::kNone);
        columns.bottom = columns.leaving = columns.top;
        grown.columns(mappingFor(set, height), 0, 299, columns);
        QVERIFY(std::none_of(columns.top.cbegin(), columns.top.cend(),
                             [](int top) { return top == SteppedColumns::kNone; }));
    }

    // Filled straight lines drawn front to back: one that lies inside three later filled lines
    // through the same points, or under their fills column by column, is left out, and the
    // picture is that of all of them to within one colour step.
    void straightFillsUnderLaterFillsLookTheSame()
    {
        const auto draw = [](int from) {
            LineChartView chart;
            chart.resize(220, 140);
            chart.xAxis().setAxisMinimum(0);
            chart.xAxis().setAxisMaximum(20);
            chart.leftAxis().setAxisMinimum(0);
            chart.leftAxis().setAxisMaximum(100);
            auto data = std::make_shared<LineChartData>();
            for (int i = 0; i < 10; ++i) {
                // Trapezoids rising from the same feet, each later one higher; the first two a
                // narrower one inside them.
                const double top = 30 + 6 * i;
                const double inset = i < 2 ? 3 : 0;
                auto set = std::make_shared<LineChartDataSet>(QList<ChartEntry> {
                    {4.9 + inset, 0}, {5.2 + inset, top}, {14.8 - inset, top}, {15.1 - inset, 0}});
                set->setColor(QColor::fromHsv(36 * i, 255, 255));
                set->setLineWidth(2);
                set->setDrawFilledEnabled(true);
                set->setFillColor(set->color());
                set->setFillAlpha(0.9);
                data->dataSets.push_back(
                    i >= from ? set : std::make_shared<LineChartDataSet>(QList<ChartEntry> {}));
            }
            chart.setData(data);
            return rendered(chart);
        };
        const QImage all = draw(0);
        const QImage lastThree = draw(7);
        int differing = 0;
        for (int y = 0; y < all.height(); ++y)
            for (int x = 0; x < all.width(); ++x) {
                const QColor a = all.pixelColor(x, y);
                const QColor b = lastThree.pixelColor(x, y);
                if (std::abs(a.red() - b.red()) > 1 || std::abs(a.green() - b.green()) > 1
                    || std::abs(a.blue() - b.blue()) > 1)
                    ++differing;
            }
        // Antialiased edges of strokes laid over each other may differ in a few pixels.
        QVERIFY2(differing <= 20, qPrintable(QString::number(differing)));
    }

    // What a live speed chart needs: a smooth filled area under an invisible line, hidden axes, a
    // fixed x range, and a y maximum that follows the largest point as points are appended.
    void filledCurveGrowsByAppends()
    {
        LineChartView chart;
        chart.resize(200, 100);
        chart.setMinOffset(0);
        chart.xAxis().setEnabled(false);
        chart.leftAxis().setEnabled(false);
        chart.xAxis().setAxisMinimum(0);
        chart.xAxis().setAxisMaximum(10);
        chart.leftAxis().setAxisMinimum(0);
        auto data = lineData(QList<ChartEntry>(), LineChartDataSet::Mode::CubicBezier);
        LineChartDataSet &line = *data->dataSets.front();
        line.setLineWidth(0);
        line.setDrawFilledEnabled(true);
        line.setFillColor(Qt::green);
        line.setFillAlpha(1.0);
        chart.setData(data);
        for (int x = 0; x <= 10; ++x)
            line.addEntry({double(x), x < 5 ? 20.0 : 50.0});
        chart.notifyDataSetChanged();
        QCOMPARE(chart.visibleRange().yMax, 55.0); // 50 and a tenth of the span
        const QImage image = rendered(chart);
        QCOMPARE(image.pixelColor(180, 95), QColor(Qt::green));
        QCOMPARE(image.pixelColor(180, 5), QColor(Qt::black));
        QCOMPARE(image.pixelColor(40, 50), QColor(Qt::black)); // the curve stays low there
    }

    void noDataText()
    {
        LineChartView chart;
        chart.resize(200, 60);
        chart.setNoDataText(QStringLiteral("No data yet."));
        chart.setNoDataTextColor(Qt::white);
        QImage empty = rendered(chart);
        chart.setData(std::make_shared<LineChartData>()); // data without sets: still nothing
        QCOMPARE(rendered(chart), empty);
        bool drewText = false;
        for (int x = 0; x < empty.width() && !drewText; ++x)
            drewText = pixelsOf(empty, x, Qt::white) > 0;
        QVERIFY(drewText);
    }
};

QTEST_MAIN(tst_ChartKit)
#include "tst_ChartKit.moc"
