// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartRecords.h"
#include "ConsoleCapture.h"
#include "DrawnContrast.h"

#include "Basics/Color.h"
#include "Charts/LineChartView.h"
#include "Resources/Resources.h"
#include "Scanner/Charts/ChannelNameFormatter.h"
#include "Scanner/Charts/SpectrumCurve.h"
#include "Scanner/Charts/SpectrumView.h"

#include <QLabel>
#include <QMap>
#include <QTest>

using namespace Linkpace;

using Points = QList<std::pair<double, double>>;
using Networks = QList<std::pair<qint64, qint64>>; // band, channel

// Each test builds its own records and view, so no selection, label or data set carries over from
// one test to the next.
class tst_SpectrumView : public QObject
{
    Q_OBJECT

    std::unique_ptr<SpectrumView> shownView()
    {
        // The view is sized and shown so that the chart widgets have real pixel geometry; label
        // placement, pixelForValues and grabbing depend on it. The caller owns the returned view
        // and it is deleted at the end of each test.
        auto view = std::make_unique<SpectrumView>();
        view->resize(1000, 500);
        view->show();
        return view;
    }

private Q_SLOTS:
    // Runs once before every test, so the captions compared later, such as the not-drawn count,
    // are produced with the translations the program installs.
    void initTestCase() { Resources::installTranslations(*qApp); }

    void curves_data()
    {
        QTest::addColumn<qint64>("band");
        QTest::addColumn<qint64>("channel");
        QTest::addColumn<qint64>("width");
        QTest::addColumn<qint64>("rssi");
        QTest::addColumn<Points>("points");
        // Height is the signal plus 100, clamped to 0..100: -40 gives 60, -70 gives 30, 20 gives
        // 100 and -200 gives 0. Width codes 1 to 4 are 20, 40, 80 and 160 MHz. Top corners sit 0.2
        // channel numbers inside the covered edges and bottom corners 0.1 outside them: channel 1
        // covers -1..3, which is slots 1 to 5, so 0.9, 1.2, 4.8 and 5.1.
        QTest::newRow("2.4 GHz channel 1, 20 MHz")
            << qint64(1) << qint64(1) << qint64(1) << qint64(-40)
            << Points {{0.9, 0}, {1.2, 60}, {4.8, 60}, {5.1, 0}};
        QTest::newRow("5 GHz channel 36, 80 MHz: over 36 to 48")
            << qint64(2) << qint64(36) << qint64(3) << qint64(-70)
            << Points {{1.475, 0}, {1.55, 30}, {5.45, 30}, {5.525, 0}};
        // Width 0, like 9 below, gives a block one slot either side of the channel: channel 6 is
        // slot 8, so 7 to 9 with the same 0.2 and 0.1 corner insets.
        QTest::newRow("unknown width: two units")
            << qint64(1) << qint64(6) << qint64(0) << qint64(-50)
            << Points {{6.9, 0}, {7.2, 50}, {8.8, 50}, {9.1, 0}};
        QTest::newRow("width 9 as unknown, signal clamped")
            << qint64(1) << qint64(6) << qint64(9) << qint64(20)
            << Points {{6.9, 0}, {7.2, 100}, {8.8, 100}, {9.1, 0}};
        // On 5 GHz a slot holds four channel numbers, so 149 is (149 - 36) / 4 + 2 = 30.25. Its
        // 147..151 edges give slots 29.75 to 30.75, and the 0.2 and 0.1 channel insets become 0.05
        // and 0.025 slots.
        QTest::newRow("149 a quarter slot right of its label")
            << qint64(2) << qint64(149) << qint64(1) << qint64(-200)
            << Points {{29.725, 0}, {29.8, 0}, {30.7, 0}, {30.775, 0}};
    }

    void curves()
    {
        QFETCH(qint64, band);
        QFETCH(qint64, channel);
        QFETCH(qint64, width);
        QFETCH(qint64, rssi);
        QFETCH(Points, points);
        const QList<ChartEntry> curve = SpectrumCurve::curve(band, channel, width, rssi);
        QCOMPARE(curve.size(), 4);
        for (int i = 0; i < 4; ++i) {
            // Quarter and fortieth slots are not exact in binary, so x is compared within 1e-9; y
            // is a whole number and is compared exactly.
            QVERIFY2(qAbs(curve[i].x - points[i].first) < 1e-9,
                     qPrintable(QString::number(curve[i].x)));
            QCOMPARE(curve[i].y, points[i].second);
        }
    }

    // A wide channel covers its whole block, whichever 20 MHz channel of it is the primary.
    void wideChannelsSpanTheirBlock_data()
    {
        QTest::addColumn<qint64>("band");
        QTest::addColumn<qint64>("channel");
        QTest::addColumn<qint64>("width");
        QTest::addColumn<int>("first"); // first and last 20 MHz channel covered
        QTest::addColumn<int>("last");
        QTest::newRow("5: 36 at 20 MHz") << qint64(2) << qint64(36) << qint64(1) << 36 << 36;
        QTest::newRow("5: 36 at 40 MHz") << qint64(2) << qint64(36) << qint64(2) << 36 << 40;
        QTest::newRow("5: 40 at 40 MHz") << qint64(2) << qint64(40) << qint64(2) << 36 << 40;
        // 44 at 40 MHz pairs upward with 48, while 40 pairs downward with 36. The block comes from
        // the channel's place in the band's plan, not from a fixed side of the primary.
        QTest::newRow("5: 44 at 40 MHz") << qint64(2) << qint64(44) << qint64(2) << 44 << 48;
        QTest::newRow("5: 161 at 40 MHz") << qint64(2) << qint64(161) << qint64(2) << 157 << 161;
        QTest::newRow("5: 36 at 80 MHz") << qint64(2) << qint64(36) << qint64(3) << 36 << 48;
        QTest::newRow("5: 44 at 80 MHz") << qint64(2) << qint64(44) << qint64(3) << 36 << 48;
        QTest::newRow("5: 64 at 80 MHz") << qint64(2) << qint64(64) << qint64(3) << 52 << 64;
        QTest::newRow("5: 112 at 80 MHz") << qint64(2) << qint64(112) << qint64(3) << 100 << 112;
        QTest::newRow("5: 153 at 80 MHz") << qint64(2) << qint64(153) << qint64(3) << 149 << 161;
        QTest::newRow("5: 36 at 160 MHz") << qint64(2) << qint64(36) << qint64(4) << 36 << 64;
        QTest::newRow("5: 60 at 160 MHz") << qint64(2) << qint64(60) << qint64(4) << 36 << 64;
        QTest::newRow("5: 100 at 160 MHz") << qint64(2) << qint64(100) << qint64(4) << 100 << 128;
        QTest::newRow("5: 128 at 160 MHz") << qint64(2) << qint64(128) << qint64(4) << 100 << 128;
        QTest::newRow("2.4: 6 at 20 MHz") << qint64(1) << qint64(6) << qint64(1) << 6 << 6;
        QTest::newRow("2.4: 1 at 40 MHz, above") << qint64(1) << qint64(1) << qint64(2) << 1 << 5;
        QTest::newRow("2.4: 9 at 40 MHz, above") << qint64(1) << qint64(9) << qint64(2) << 9 << 13;
        // On 2.4 GHz the secondary channel lies four numbers away. 11 has no room above inside the
        // band, so it covers 7 to 11.
        QTest::newRow("2.4: 11 at 40 MHz, below")
            << qint64(1) << qint64(11) << qint64(2) << 7 << 11;
    }

    void wideChannelsSpanTheirBlock()
    {
        QFETCH(qint64, band);
        QFETCH(qint64, channel);
        QFETCH(qint64, width);
        QFETCH(int, first);
        QFETCH(int, last);
        const QList<ChartEntry> curve = SpectrumCurve::curve(band, channel, width, -50);
        // The top corners back in channel numbers: 2.4 GHz slot = channel + 2, 5 GHz a quarter
        // slot per channel number from 36 at slot 2.
        const auto channelAt = [band](double slot) {
            // This inverts the curve's mapping: on 5 GHz slot 1.55 gives (1.55 - 2) * 4 + 36 =
            // 34.2, which is 36 - 2 + 0.2 for the 36..48 block.
            return band == 1 ? slot - 2 : (slot - 2) * 4 + 36;
        };
        // A 20 MHz channel reaches 2 channel numbers either side of its own.
        QVERIFY2(qAbs(channelAt(curve[1].x) - (first - 2 + SpectrumCurve::kCornerOffset)) < 1e-9,
                 qPrintable(QString::number(channelAt(curve[1].x))));
        // The check expects kCornerOffset to be 0.2 in channel numbers. The 80 MHz row for 36 has
        // its top right at 48 + 2 - 0.2 = 49.8, which is slot 5.45.
        QVERIFY2(qAbs(channelAt(curve[2].x) - (last + 2 - SpectrumCurve::kCornerOffset)) < 1e-9,
                 qPrintable(QString::number(channelAt(curve[2].x))));
    }

    void axisLabels_data()
    {
        QTest::addColumn<qint64>("band");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("2.4: slot 3 is channel 1") << qint64(1) << 3.0 << "1";
        QTest::newRow("2.4: channel 8 is labelled") << qint64(1) << 10.0 << "8";
        QTest::newRow("2.4: channel 14") << qint64(1) << 17.0 << "14";
        // Slot 16 lies between channel 13 at slot 15 and channel 14 at slot 17, so it has no
        // label.
        QTest::newRow("2.4: empty slot") << qint64(1) << 16.0 << "";
        QTest::newRow("2.4: one past the end") << qint64(1) << 21.0 << "";
        QTest::newRow("5: 36") << qint64(2) << 2.0 << "36";
        QTest::newRow("5: 40 not labelled") << qint64(2) << 3.0 << "";
        // The value is truncated to a whole slot before lookup, so 30.9 reads slot 30, the label
        // slot for 149.
        QTest::newRow("5: 149 truncated") << qint64(2) << 30.9 << "149";
        QTest::newRow("5: one past the end") << qint64(2) << 37.0 << "";
        // -0.5 truncates to 0, and slot 0 holds no channel. The rows below it check that values
        // which cannot become a valid slot, such as NaN, infinities and huge numbers, give an
        // empty label and do not index out of range.
        QTest::newRow("just below 0 truncates to 0") << qint64(2) << -0.5 << "";
        QTest::newRow("negative") << qint64(1) << -3.0 << "";
        QTest::newRow("not a number") << qint64(1) << qQNaN() << "";
        QTest::newRow("huge") << qint64(2) << 1e300 << "";
        QTest::newRow("infinite") << qint64(2) << -qInf() << "";
    }

    void axisLabels()
    {
        QFETCH(qint64, band);
        QFETCH(double, value);
        QFETCH(QString, text);
        // The formatter takes the band's channel list from SpectrumCurve, so axis labels and
        // curves share one slot mapping.
        QCOMPARE(ChannelNameFormatter(SpectrumCurve::channels(band)).stringForValue(value), text);
    }

    // Selected networks lie on top, filled, with their name above their curve; bands other than
    // 2.4 and 5 GHz are drawn nowhere. Heights are the latest beacon's signal.
    void drawsBandsAndSelection()
    {
        // a has two sightings; the curve must take the later -40, not the first -70. 'six' is on
        // band 3 and 'none' has band and channel 0, so neither chart can draw them.
        ChartRecords records;
        const auto a = records.add(wifi("aa:01", "a", 1, 1, -70), "#ff0000",
                                   {{at(9, 0, 0), -70}, {at(9, 0, 5), -40}});
        const auto b = records.add(wifi("aa:02", "b", 1, 6, -60), "#00ff00", {{at(9, 0, 0), -60}});
        const auto c =
            records.add(wifi("aa:03", "c", 2, 100, -50), "#0000ff", {{at(9, 0, 0), -50}});
        const auto six = records.add(wifi("aa:04", "six", 3, 37), "#ffff00", {{at(9, 0, 0), -50}});
        const auto none = records.add(wifi("aa:05", "none", 0, 0), "#ff00ff", {{at(9, 0, 0), -50}});
        auto view = shownView();
        auto *chart24 = view->findChild<LineChartView *>("_24GChartView");
        auto *chart5 = view->findChild<LineChartView *>("_5GChartView");

        // The selection is set before updateChart, which reads it when it builds the data sets and
        // name labels.
        view->setSelectedDetails({a, c, six});
        QStringList lines;
        {
            // The capture is scoped so that it ends before the assertions run and holds only what
            // updateChart printed.
            ConsoleCapture console;
            view->updateChart({a, b, c, six, none});
            lines = console.lines();
        }
        const auto &sets24 = chart24->data()->dataSets;
        // b and a are drawn on 2.4 GHz, and the selected one comes last so that it paints on top.
        QCOMPARE(sets24.size(), size_t(2));
        QCOMPARE(sets24[1]->label(), "a"); // selected, last
        QCOMPARE(sets24[1]->entries()[1].y, 60.0); // -40 dBm, not the first sighting's -70
        // A fill of 0.9 opacity gives 0.9 * 255 = 229.5, which rounds to 230. Unselected curves
        // get no fill.
        QCOMPARE(sets24[1]->effectiveFillColor().alpha(), 230); // 0.9
        QCOMPARE(sets24[0]->effectiveFillColor().alpha(), 0);
        QCOMPARE(sets24[0]->color().alphaF(), 0.9f);
        QCOMPARE(chart5->data()->dataSets.size(), size_t(1));
        // Only drawn selected networks get a name: a and c. 'six' is selected but has no curve.
        QCOMPARE(view->wifiNameLabels().keys().size(), 2); // none for 6 GHz
        QCOMPARE(view->findChild<QLabel *>("notDrawnLabel")->text(),
                 "2 not drawn: not on a 2.4 or 5 GHz channel");

        QLabel *label = view->wifiNameLabels().value("aa:01");
        QVERIFY(label->isVisibleTo(view.get()));
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->height(), SpectrumView::kWifiNameLabelHeight);
        // Just above its curve's top.
        QCOMPARE(label->geometry().bottom() + 1 + 10, qRound(chart24->pixelForValues(0, 60).y()));
        // The 5 GHz label centred on 100's slot, with its console line (no name in it).
        QLabel *label5 = view->wifiNameLabels().value("aa:03");
        // Channel 100 is (100 - 36) / 4 + 2 = slot 18 on the 5 GHz axis. The printed 0.486486
        // equals 18/37.
        QVERIFY(qAbs(label5->x() + label5->width() / 2.0 - chart5->pixelForValues(18, 0).x()) <= 1);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.front().startsWith("100, 0.486486, ("), qPrintable(lines.front()));

        // Deselected, or gone from both lists: the label hides.
        view->setSelectedDetails({c});
        view->updateChart({b, c});
        // a stays recorded but is neither selected nor drawn, so its existing label is hidden
        // rather than left on screen.
        QVERIFY(!label->isVisibleTo(view.get()));
        view->setSelectedDetails({});
        view->updateChart({});
        QVERIFY(!label5->isVisibleTo(view.get()));
        // An empty update clears every data set, so nothing from the earlier calls survives.
        QVERIFY(chart24->data()->dataSets.empty());
    }

    // Record colours go down to #111111 and the plot is black: the outline of every curve, the
    // fill of a selected one and its name are drawn in the nearest lighter shade that reads there
    // at 3:1, as drawn; a colour that reads already is drawn as it is.
    void darkColoursReadOnThePlot_data() { darkRecordColourRows(); }

    void darkColoursReadOnThePlot()
    {
        QFETCH(QString, color);
        ChartRecords records;
        const auto chosen =
            records.add(wifi("aa:01", "chosen", 1, 3, -55), color, {{at(9, 0, 0), -55}});
        const auto other =
            records.add(wifi("aa:02", "other", 1, 11, -55), color, {{at(9, 0, 0), -55}});
        auto view = shownView();
        view->setSelectedDetails({chosen});
        // Both curves share the test colour, but only the selected one is filled and named, so
        // each path is sampled against the black plot.
        view->updateChart({chosen, other});
        auto *chart = view->findChild<LineChartView *>("_24GChartView");
        auto *plot = view->findChild<QWidget *>("chartBackgroundView");
        (void)chart->grab(); // starts the drawing
        // The plot is read only once the chart reports its drawing current, so the grabbed picture
        // shows these curves.
        QTRY_VERIFY(chart->isPlotCurrent());
        const QImage picture = plot->grab().toImage();
        const QPointF origin = chart->mapTo(plot, QPoint(0, 0));
        // Off the grid lines: half a slot (channel 3 spans slots 3 to 7, channel 11 slots 11 to
        // 15), and between the signals 40 and 50.
        const auto pixel = [&](double slot, double y) {
            return (chart->pixelForValues(slot, y) + origin).toPoint();
        };

        // Slot 9.5 lies between channel 3's and channel 11's blocks, and height 75 is above both
        // tops at 45 (-55 dBm), so only the background shows there.
        const QColor black = picture.pixelColor(pixel(9.5, 75));
        QCOMPARE(black, QColor(Qt::black));
        QMap<QString, QColor> drawn;
        const std::pair<QString, double> tops[] = {{"chosen", 5.5}, {"other", 13.5}};
        for (const auto &[name, slot] : tops)
            drawn[name + " outline"] = DrawnContrast::topOfDrawing(
                picture, pixel(slot, 48).x(), pixel(slot, 48).y(), pixel(slot, 42).y(), black);
        // Height 25 lies well below the chosen curve's top, inside its fill.
        drawn["chosen fill"] = picture.pixelColor(pixel(5.5, 25));
        for (auto it = drawn.cbegin(); it != drawn.cend(); ++it)
            QVERIFY2(Color::contrastRatio(it.value(), black) >= 3.0,
                     qPrintable(it.key() + ": " + it.value().name()));
        QLabel *name = view->wifiNameLabels().value("aa:01");
        QVERIFY(name && name->isVisible());
        const double nameContrast = DrawnContrast::opaqueInkContrast(name->grab().toImage(), black);
        QVERIFY2(nameContrast >= 3.0, qPrintable(QString::number(nameContrast)));
        // Colours that already reach 3:1 must be drawn unchanged; only darker ones are lightened.
        if (Color::contrastRatio(QColor(color), black) >= 3.0)
            QCOMPARE(drawn["chosen outline"], QColor(color));
    }

    // The caption counts each shown or selected network that neither chart shows, once.
    void countsTheNetworksNotDrawn_data()
    {
        QTest::addColumn<Networks>("networks");
        QTest::addColumn<QString>("caption");
        // Channel 6 on 2.4 GHz and 36 on 5 GHz are both on an axis, so the caption is empty and
        // hidden.
        QTest::newRow("all drawn") << Networks {{1, 6}, {2, 36}} << "";
        QTest::newRow("one on 6 GHz")
            << Networks {{1, 6}, {2, 36}, {3, 37}} << "1 not drawn: not on a 2.4 or 5 GHz channel";
        QTest::newRow("band and channel unknown")
            << Networks {{0, 0}, {1, 1}} << "1 not drawn: not on a 2.4 or 5 GHz channel";
        // 5 GHz channel 0 and 200 are off the axis and band 3 is never drawn, which makes three;
        // 165 is on the 5 GHz axis.
        QTest::newRow("5 GHz channels off the axis")
            << Networks {{2, 0}, {2, 200}, {3, 1}, {2, 165}}
            << "3 not drawn: not on a 2.4 or 5 GHz channel";
    }

    void countsTheNetworksNotDrawn()
    {
        QFETCH(Networks, networks);
        QFETCH(QString, caption);
        ChartRecords records;
        WifiDetailResultList all;
        for (const auto &[band, channel] : networks)
            all.append(records.add(wifi(QString::number(all.size()), "n", band, channel), "#ff0000",
                                   {{at(9, 0, 0), -50}}));
        auto view = shownView();
        auto *label = view->findChild<QLabel *>("notDrawnLabel");
        QVERIFY(label);
        const QSize chartSize = view->findChild<LineChartView *>("_5GChartView")->size();
        // The last two networks are passed both as selected and as shown. A caption that counted
        // both lists would count them twice.
        view->setSelectedDetails(all.mid(all.size() - 2)); // selected and shown: counted once
        view->updateChart(all);
        QCOMPARE(label->isVisibleTo(view.get()), !caption.isEmpty());
        if (!caption.isEmpty())
            QCOMPARE(label->text(), caption);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        // The caption's line is kept, so the charts do not move under their name labels.
        QCoreApplication::sendPostedEvents();
        // Posted events are flushed so that any relayout caused by showing or hiding the caption
        // has run before the chart size is compared.
        QCOMPARE(view->findChild<LineChartView *>("_5GChartView")->size(), chartSize);
    }

    void hostileNames_data()
    {
        QTest::addColumn<QString>("ssid");
        QTest::addColumn<QString>("shown");
        const QChar fsi(0x2068), pdi(0x2069);
        // Each name is wrapped in U+2068 and U+2069 so that it cannot reorder the text around it.
        QTest::newRow("markup") << "<h1>x</h1>" << fsi + QString("<h1>x</h1>") + pdi;
        QTest::newRow("control") << "a\nb\x1b" << fsi + QString("a\\u{a}b\\u{1b}") + pdi;
        QTest::newRow("right to left override")
            << QString("abc") + QChar(0x202e) + "def" << fsi + QString("abcdef") + pdi;
        QTest::newRow("invalid UTF-8")
            << QString::fromUtf8("ab\xff\xfe") << fsi + QString::fromUtf8("ab\xff\xfe") + pdi;
        // A hidden network's empty name still gets the isolate pair and no other text.
        QTest::newRow("hidden") << "" << QString(fsi) + pdi;
    }

    void hostileNames()
    {
        QFETCH(QString, ssid);
        QFETCH(QString, shown);
        ChartRecords records;
        const auto net = records.add(wifi("aa:01", ssid, 1, 6), "#ff0000", {{at(9, 0, 0), -50}});
        auto view = shownView();
        view->setSelectedDetails({net});
        view->updateChart({net});
        QLabel *label = view->wifiNameLabels().value("aa:01");
        QCOMPARE(label->text(), shown);
        // Plain text is checked as well, so markup in a name is never rendered.
        QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    // A 32-byte name of escapes, and networks far off the axes, stay whole inside their chart.
    void namesStayInsideTheirChart()
    {
        ChartRecords records;
        const auto longName = records.add(wifi("aa:01", QString(32, QChar(1)), 1, 13, 0), "#ff0000",
                                          {{at(9, 0, 0), 0}});
        const auto beyond =
            records.add(wifi("aa:02", "beyond", 2, 200, -30), "#00ff00", {{at(9, 0, 0), -30}});
        auto view = shownView();
        view->setSelectedDetails({longName, beyond});
        view->updateChart({longName, beyond});
        for (QLabel *label : view->wifiNameLabels()) {
            const QRect chart = label->parentWidget()->rect();
            // Each label is checked against its own chart widget's rectangle, not the whole view.
            QVERIFY2(chart.contains(label->geometry()), qPrintable(label->text()));
            QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
        }
        // The escaped name is cut short with an ellipsis instead of being clipped or overflowing.
        QVERIFY(view->wifiNameLabels().value("aa:01")->text().contains(QChar(0x2026)));
    }

    // Hundreds of selected networks: no name covers another, and the first chosen keeps its own.
    void namesNeverCoverEachOther()
    {
        ChartRecords records;
        WifiDetailResultList all;
        for (int i = 0; i < 300; ++i)
            all.append(records.add(wifi(QString::number(i), QStringLiteral("network %1").arg(i),
                                        i % 2 + 1, i % 2 ? 36 + 4 * (i % 8) : i % 13 + 1),
                                   "#123456", {{at(9, 0, 0), -40 - i % 50}}));
        auto view = shownView();
        view->setSelectedDetails(all);
        view->updateChart(all);
        QList<QLabel *> shown;
        for (QLabel *label : view->wifiNameLabels())
            if (label->isVisibleTo(view.get()))
                shown.append(label);
        // Network 0 is the first chosen on 2.4 GHz and 1 the first on 5 GHz. Both keep their names
        // however many compete.
        QVERIFY(shown.contains(view->wifiNameLabels().value("0")));
        QVERIFY(shown.contains(view->wifiNameLabels().value("1")));
        for (qsizetype i = 0; i < shown.size(); ++i)
            for (qsizetype j = i + 1; j < shown.size(); ++j)
                QVERIFY(shown[i]->parentWidget() != shown[j]->parentWidget()
                        || !shown[i]->geometry().intersects(shown[j]->geometry()));
    }

    // 2,000 shown records, 300 of them on one channel; ten of them selected, then all: a label
    // is made only for a name that shows, not for every selected network.
    void manyNetworks()
    {
        ChartRecords records;
        WifiDetailResultList all;
        for (int i = 0; i < 2000; ++i)
            all.append(records.add(
                wifi(QString::number(i), "n", i % 2 + 1, i < 300 ? 6 : 36 + 4 * (i % 8)), "#123456",
                {{at(9, 0, 0), -40 - i % 50}}));
        auto view = shownView();
        view->setSelectedDetails(all.mid(0, 10));
        view->updateChart(all);
        // Every even index is on 2.4 GHz and drawable, so all 1000 get a data set, selected or
        // not.
        QCOMPARE(view->findChild<LineChartView *>("_24GChartView")->data()->dataSets.size(),
                 size_t(1000));
        // Returns -1 if any label child of either chart is hidden, otherwise how many there are. A
        // positive result means every label made is also shown.
        const auto labelsShown = [&view] {
            const QList<QLabel *> made =
                view->findChild<LineChartView *>("_24GChartView")->findChildren<QLabel *>()
                + view->findChild<LineChartView *>("_5GChartView")->findChildren<QLabel *>();
            for (QLabel *label : made)
                if (!label->isVisibleTo(view.get()))
                    return qsizetype(-1);
            return made.size();
        };
        QVERIFY(labelsShown() > 0);
        // With ten selected, the labels that exist are exactly those the view lists, and all of
        // them are shown.
        QCOMPARE(labelsShown(), view->wifiNameLabels().size());

        view->setSelectedDetails(all);
        view->updateChart(all);
        QVERIFY(labelsShown() > 0);
        // With all 2000 selected, far fewer than 100 labels exist, because names that would cover
        // others are never made.
        QVERIFY2(labelsShown() < 100, qPrintable(QString::number(labelsShown())));
    }
};

// QTEST_MAIN creates a full application, not the GUI-less one the other tests use, because these
// tests show and grab widgets.
QTEST_MAIN(tst_SpectrumView)
#include "tst_SpectrumView.moc"
