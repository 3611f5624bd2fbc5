// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Pixel checks on the pictures chart-snapshot draws of a fixture: six networks of 20 MHz, each
// found by its colour.
namespace {

// A millisecond timestamp; signalSteps divides it by 1000 to get the seconds the signal chart's x
// axis is read in.
constexpr qint64 kStart = 1714814100000;

// A chart's plot rectangle in image pixels with the value ranges of its axes, as plot.json gives
// them, mapping values to pixels linearly.
struct Plot
{
    QRectF rect;
    double xMin, xMax, yMin, yMax;
    double pixelX(double x) const
    {
        // For example, left 10, width 200, x range 0 to 20: x 5 lands at 10 + 5 / 20 * 200 = 60.
        return rect.left() + (x - xMin) / (xMax - xMin) * rect.width();
    }
    double pixelY(double y) const
    {
        // Image rows grow downwards, so yMin lands on the rectangle's bottom and yMax on its top.
        return rect.bottom() - (y - yMin) / (yMax - yMin) * rect.height();
    }
};

// Each of red, green and blue may differ by up to the tolerance, inclusive; alpha is not compared.
bool near(QColor pixel, QColor color, int tolerance)
{
    return std::abs(pixel.red() - color.red()) <= tolerance
        && std::abs(pixel.green() - color.green()) <= tolerance
        && std::abs(pixel.blue() - color.blue()) <= tolerance;
}

// The colour a fill of this alpha leaves over black: #ff2222 at 0.9 gives red qRound(229.5) = 230
// and green and blue qRound(30.6) = 31.
QColor scaled(QColor color, double alpha)
{
    return QColor(qRound(color.red() * alpha), qRound(color.green() * alpha),
                  qRound(color.blue() * alpha));
}

} // namespace

class tst_ChartSnapshot : public QObject
{
    Q_OBJECT

    QTemporaryDir m_out;
    // The parsed plot.json, keyed by page and then by chart name; initTestCase fills it before any
    // test reads it through plot().
    QJsonObject m_plots;

    Plot plot(const QString &page, const QString &chart) const
    {
        const QJsonObject object = m_plots[page][chart].toObject();
        const QJsonArray r = object["plot"].toArray();
        // "plot" holds left, top, width and height in that order; "x" and "y" each hold a minimum
        // and a maximum.
        return {QRectF(r[0].toDouble(), r[1].toDouble(), r[2].toDouble(), r[3].toDouble()),
                object["x"][0].toDouble(), object["x"][1].toDouble(), object["y"][0].toDouble(),
                object["y"][1].toDouble()};
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The snapshot tool draws the fixture on 1200x520 pages into the temporary directory,
        // which is removed with the test object.
        QStringList arguments {"--records", LINKPACE_FIXTURES "/charts/six-networks.json",
                               "--size",    "1200x520",
                               "--out",     m_out.path()};
        // One --select per network, so all six appear on the charts.
        for (const char *bssid : {"02:00:00:00:00:01", "02:00:00:00:00:06", "02:00:00:00:00:0d",
                                  "02:00:00:00:00:24", "02:00:00:00:00:64", "02:00:00:00:00:95"})
            arguments << "--select" << bssid;
        QProcess snapshot;
        snapshot.start(LINKPACE_CHART_SNAPSHOT, arguments);
        // A tool that runs past a minute or exits with an error fails every test, since none can
        // run without its pictures.
        QVERIFY(snapshot.waitForFinished(60000));
        QCOMPARE(snapshot.exitCode(), 0);
        QFile plots(m_out.filePath("plot.json"));
        QVERIFY(plots.open(QIODevice::ReadOnly));
        m_plots = QJsonDocument::fromJson(plots.readAll()).object();
        // Pages 1 and 2 are read by the tests below.
        for (int page = 0; page < 3; ++page)
            QVERIFY(QFile::exists(m_out.filePath(QStringLiteral("page-%1.png").arg(page))));
    }

    // Each network a plateau centred on its channel's slot, as high as its latest signal.
    void spectrumPlateaus_data()
    {
        QTest::addColumn<QString>("chart");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<double>("slot");
        QTest::addColumn<double>("height");
        QTest::newRow("2.4 GHz 1") << "_24GChartView" << QColor("#ff2222") << 3.0 << 60.0;
        QTest::newRow("2.4 GHz 6") << "_24GChartView" << QColor("#22ff22") << 8.0 << 50.0;
        QTest::newRow("2.4 GHz 13") << "_24GChartView" << QColor("#2222ff") << 15.0 << 40.0;
        QTest::newRow("5 GHz 36") << "_5GChartView" << QColor("#ffff22") << 2.0 << 55.0;
        QTest::newRow("5 GHz 100") << "_5GChartView" << QColor("#ff22ff") << 18.0 << 45.0;
        QTest::newRow("5 GHz 149, a quarter slot right")
            << "_5GChartView" << QColor("#22ffff") << 30.25 << 65.0;
    }

    void spectrumPlateaus()
    {
        QFETCH(QString, chart);
        QFETCH(QColor, color);
        QFETCH(double, slot);
        QFETCH(double, height);
        const QImage image(m_out.filePath("page-2.png"));
        const Plot area = plot("page-2", chart);
        // Per column of the plot, the fill (0.9 of the colour over black) rising from the
        // baseline; the name above it stands apart.
        const QColor fill = scaled(color, 0.9);
        QList<int> runs;
        QList<int> tops;
        // For each column, climb from two rows above the plot's bottom while the pixel still looks
        // like the fill; the climb is the fill's height there and the row above it ends the fill.
        for (int x = int(area.rect.left()); x < int(area.rect.right()); ++x) {
            int y = int(area.rect.bottom()) - 2;
            while (y > area.rect.top() && near(image.pixelColor(x, y), fill, 40))
                --y;
            runs.append(int(area.rect.bottom()) - 2 - y);
            tops.append(y + 1);
        }
        const int highest = *std::max_element(runs.cbegin(), runs.cend());
        // A plateau this tall shows the network's colour was found at all.
        QVERIFY(highest > 20);
        int first = -1;
        int last = -1;
        // The columns within 5% of the tallest make up the plateau's top; first and last are its
        // ends.
        for (int i = 0; i < runs.size(); ++i)
            if (runs[i] >= highest * 0.95) {
                first = first < 0 ? i : first;
                last = i;
            }
        // Adding 0.5 takes the middle of a pixel: first 40 and last 60 on a plot at left 10 give
        // 10 + 50 + 0.5 = 60.5.
        const double centre = area.rect.left() + (first + last) / 2.0 + 0.5;
        QVERIFY2(std::abs(centre - area.pixelX(slot)) <= 1,
                 qPrintable(QStringLiteral("%1 vs %2").arg(centre).arg(area.pixelX(slot))));
        // Its top at the latest beacon's RSSI + 100 of the plot's height, under a 2-pixel
        // outline.
        const int top = tops[(first + last) / 2];
        // Two pixels of slack cover the outline drawn over the fill's edge.
        QVERIFY2(std::abs(top - area.pixelY(height)) <= 2,
                 qPrintable(QStringLiteral("%1 vs %2").arg(top).arg(area.pixelY(height))));
    }

    // The last network of the list, drawn on top: a step at each sample time, at its height.
    void signalSteps()
    {
        const QImage image(m_out.filePath("page-1.png"));
        const Plot area = plot("page-1", "signalChartView");
        const QColor line("#22ffff");
        const double times[] = {kStart / 1000.0, kStart / 1000.0 + 5, kStart / 1000.0 + 10};
        const double heights[] = {70, 55};
        // The first row from the plot's top that has the line's colour, or -1 when the column has
        // none.
        const auto topOfLine = [&](int x) {
            for (int y = int(area.rect.top()); y < int(area.rect.bottom()); ++y)
                if (near(image.pixelColor(x, y), line, 2))
                    return y;
            return -1;
        };
        for (int step = 0; step < 2; ++step) {
            // Halfway between two sample times, away from any step.
            const int middle =
                qRound((area.pixelX(times[step]) + area.pixelX(times[step + 1])) / 2);
            QVERIFY(std::abs(topOfLine(middle) + 1 - area.pixelY(heights[step])) <= 1.5);
        }
        // The change from the first height to the second stands at the second sample's time.
        const int change = qRound(area.pixelX(times[1]));
        // Three pixels either side of the change, the line must already stand at the old and at
        // the new height.
        QVERIFY(std::abs(topOfLine(change - 3) + 1 - area.pixelY(70)) <= 1.5);
        QVERIFY(std::abs(topOfLine(change + 3) + 1 - area.pixelY(55)) <= 1.5);
    }
};

// Only files are read, so no GUI application is needed.
QTEST_GUILESS_MAIN(tst_ChartSnapshot)
#include "tst_ChartSnapshot.moc"
