// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindow/SpeedTestDownloadChart.h"
#include "MainWindow/SpeedTestUploadChart.h"

#include <QTest>

using namespace Linkpace;

namespace {

std::unique_ptr<SpeedTestChart> makeChart(const QString &kind)
{
    if (kind == QLatin1String("download"))
        return std::make_unique<SpeedTestDownloadChart>();
    return std::make_unique<SpeedTestUploadChart>();
}

// A phase of 85 ticks at a steady speed, as the main window plots it.
void plotPhase(SpeedTestChart &chart, double mbps)
{
    for (int x = 0; x < 85; ++x)
        chart.line()->addEntry({double(x), mbps});
    chart.notifyDataSetChanged();
}

} // namespace

class tst_SpeedTestChart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void style_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QColor>("fill");
        QTest::newRow("download") << "download" << SpeedTestChart::systemGreen();
        QTest::newRow("upload") << "upload" << SpeedTestChart::systemOrange();
    }

    // Made from the layout: a filled curve in the chart's colour, with the plain green of a fresh
    // line drawn 0 wide; after setupChart() again (a phase's reset) a new, empty line in plain
    // green, and the chart draws it.
    void style()
    {
        QFETCH(QString, kind);
        QFETCH(QColor, fill);
        auto chart = makeChart(kind);
        for (bool reset : {false, true}) {
            if (reset) {
                plotPhase(*chart, 40);
                const auto before = chart->line();
                chart->setupChart();
                QVERIFY(chart->line() != before);
                fill = SpeedTestChart::plainGreen();
            }
            const auto &line = chart->line();
            QVERIFY(line);
            QVERIFY(line->entries().isEmpty());
            QVERIFY(line->label().isEmpty());
            QCOMPARE(line->mode(), LineChartDataSet::Mode::CubicBezier);
            QCOMPARE(line->lineWidth(), 0.0);
            QVERIFY(line->isDrawFilledEnabled());
            QCOMPARE(line->fillAlpha(), 1.0);
            QCOMPARE(line->fillColor(), fill);
            QCOMPARE(line->color(), SpeedTestChart::plainGreen());
            QVERIFY(!line->isHighlightEnabled());
            QCOMPARE(chart->data()->dataSets.size(), size_t(1));
            QCOMPARE(chart->data()->dataSets.front(), line);

            QVERIFY(!chart->xAxis().isEnabled());
            QVERIFY(!chart->leftAxis().isEnabled());
            QCOMPARE(chart->xAxis().axisMinimum(), std::optional(5.0));
            QCOMPARE(chart->xAxis().axisMaximum(), std::optional(79.0));
            QCOMPARE(chart->leftAxis().axisMinimum(), std::optional(0.0));
            QCOMPARE(chart->leftAxis().axisMaximum(), std::nullopt);
            QVERIFY(!chart->isHighlightPerTapEnabled());
        }
    }

    // Drawn: the whole width is plot (x 5 to 79), the fill rises from the bottom to near the top
    // (the value axis ends a little above the largest point), above it the rounded panel, and a
    // click highlights nothing.
    void drawing_data() { style_data(); }

    void drawing()
    {
        QFETCH(QString, kind);
        QFETCH(QColor, fill);
        auto chart = makeChart(kind);
        chart->resize(300, 64);
        plotPhase(*chart, 95.37);
        QCOMPARE(chart->plotRect(), QRectF(0, 0, 300, 64));
        const auto range = chart->visibleRange();
        QCOMPARE(range.xMin, 5.0);
        QCOMPARE(range.xMax, 79.0);
        QCOMPARE(range.yMin, 0.0);
        QVERIFY(range.yMax > 95.37 && range.yMax < 110);

        const QImage image = chart->grab().toImage();
        QCOMPARE(image.pixelColor(150, 60), fill);
        QCOMPARE(image.pixelColor(150, 12), fill);
        QCOMPARE(image.pixelColor(150, 2), chart->palette().color(QPalette::Base));
        // The panel's corners are rounded off.
        QVERIFY(image.pixelColor(0, 0) != chart->palette().color(QPalette::Base));

        QTest::mouseClick(chart.get(), Qt::LeftButton, {}, QPoint(150, 30));
        QVERIFY(!chart->highlighted());
    }
};

QTEST_MAIN(tst_SpeedTestChart)
#include "tst_SpeedTestChart.moc"
