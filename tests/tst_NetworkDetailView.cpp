// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartRecords.h"
#include "ConsoleCapture.h"

#include "Basics/OutsideText.h"
#include "Charts/BarChartView.h"
#include "Charts/LineChartView.h"
#include "Resources/Resources.h"
#include "Scanner/Charts/ChartValueLabelView.h"
#include "Scanner/Charts/ChartValues.h"
#include "Scanner/Charts/NetworkDetailView.h"
#include "Scanner/Records/WifiDiscovery.h"
#include "Widgets/ElidedLabel.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>
#include <QToolTip>
#include <QWindow>

using namespace Linkpace;

namespace {

QLabel *label(const QWidget *page, const QString &name)
{
    return page->findChild<QLabel *>(name);
}

// A page laid out as on screen.
std::unique_ptr<NetworkDetailView> shownPage()
{
    // Sized and shown so the layout gives every label and chart a real geometry, since the elision
    // and hover tests measure widths and map points onto the charts.
    auto page = std::make_unique<NetworkDetailView>();
    page->resize(900, 360);
    page->show();
    return page;
}

QPointF inPage(const QWidget *page, const ChartViewBase *chart, double x, double y)
{
    // Turns a point in a chart's own value units into page coordinates: pixelForValues gives the
    // pixel inside the chart, and adding the chart's origin as mapped into the page moves it into
    // the frame that the page's mouse handlers take.
    return chart->pixelForValues(x, y) + QPointF(chart->mapTo(page, QPoint(0, 0)));
}

} // namespace

class tst_NetworkDetailView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Installs the application's translations once, before any test builds a page.
    void initTestCase() { Resources::installTranslations(*qApp); }

    void fourteenValues_data()
    {
        // Each row names a value label by its object name and gives the exact text it must show
        // once one network is chosen.
        QTest::addColumn<QString>("outlet");
        QTest::addColumn<QString>("text");
        // U+2068 and U+2069 are Unicode's first-strong isolate and pop-directional-isolate marks;
        // only the name, BSSID and vendor rows expect their text wrapped in them, the fixed texts
        // come bare.
        const QString isolated = QString(QChar(0x2068)) + "%1" + QChar(0x2069);
        QTest::newRow("ssid") << "lblValueSSID" << isolated.arg("home");
        QTest::newRow("bssid") << "lblValueBSSID" << isolated.arg("aa:bb:cc:00:00:01");
        QTest::newRow("vendor") << "lblValueVendor" << isolated.arg("Acme");
        QTest::newRow("type") << "lblValueType"
                              << "Infrastructure";
        QTest::newRow("security") << "lblValueSecurity"
                                  << "WPA2 Personal";
        QTest::newRow("band") << "lblValueBand"
                              << "5 GHz";
        QTest::newRow("mode") << "lblValueMode"
                              << "802.11 ac";
        // 866.66 is shown to one decimal and joined to its unit with no space.
        QTest::newRow("rate") << "lblValueRate"
                              << "866.7Mbps";
        QTest::newRow("channel") << "lblValueChannel"
                                 << "36";
        QTest::newRow("width") << "lblValueChannelWidth"
                               << "80 MHz";
        QTest::newRow("quality of the latest signal") << "lblValueQuality"
                                                      << "Weak";
        QTest::newRow("latest signal") << "lblValueSignal"
                                       << "-80 dBm";
        QTest::newRow("noise") << "lblValueNoise"
                               << "-92 dBm";
        // 12 dB is the latest signal of -80 less the noise of -92, so the shown SNR is worked out
        // from those two and not taken from the detail's snr field of 40.
        QTest::newRow("latest snr") << "lblValueSNR"
                                    << "12 dB";
    }

    void fourteenValues()
    {
        QFETCH(QString, outlet);
        QFETCH(QString, text);
        WifiDetail detail = wifi("aa:bb:cc:00:00:01", "home", 2, 36, -52, 3);
        detail.vendor = "Acme";
        detail.type = "Infrastructure";
        detail.strSecurity = "WPA2 Personal";
        detail.strBand = "5 GHz";
        detail.strModes = "ac";
        detail.maxRate = 866.66;
        detail.strBandWidth = "80 MHz";
        detail.noise = -92;
        detail.snr = 40;
        ChartRecords records;
        // A second batch changes the beacons only: the signal figures are the latest beacon's,
        // the rest the first sighting's.
        const auto home = records.add(detail, "#123456", {{at(9, 0, 0), -52}, {at(9, 0, 5), -80}});
        // An unshown page is enough here, as only texts and their formats are compared, not
        // geometry.
        auto page = std::make_unique<NetworkDetailView>();
        page->updateSelectedDetails({home}, {home});
        QCOMPARE(label(page.get(), outlet)->text(), text);
        // PlainText keeps a value holding markup from being drawn as rich text.
        QCOMPARE(label(page.get(), outlet)->textFormat(), Qt::PlainText);
    }

    // Figures not measured show nothing: no noise (so no SNR), no channel.
    void unknownValuesAreEmpty_data()
    {
        QTest::addColumn<QString>("outlet");
        QTest::addColumn<QString>("text");
        QTest::newRow("noise") << "lblValueNoise"
                               << "";
        QTest::newRow("snr") << "lblValueSNR"
                             << "";
        QTest::newRow("channel") << "lblValueChannel"
                                 << "";
        QTest::newRow("signal is still known") << "lblValueSignal"
                                               << "-65 dBm";
        // -65 dBm reads Fair from the signal alone, with no noise figure.
        QTest::newRow("quality needs the signal only") << "lblValueQuality"
                                                       << "Fair";
    }

    void unknownValuesAreEmpty()
    {
        QFETCH(QString, outlet);
        QFETCH(QString, text);
        ChartRecords records;
        const auto net = records.add(wifi("aa:01", "home", 0, 0, -65), "#123456",
                                     {{at(9, 0, 0), -65}, {at(9, 0, 5), -65}});
        auto page = std::make_unique<NetworkDetailView>();
        page->updateSelectedDetails({net}, {net});
        QCOMPARE(label(page.get(), outlet)->text(), text);
    }

    // A value wider than its column ends in "…"; hovering it shows the whole value, as text.
    void longValuesElidedWithTheirTooltip()
    {
        // The name starts with link markup and runs on for 60 more characters, so one case checks
        // both the elision and that the markup stays text in the tooltip.
        WifiDetail detail =
            wifi("aa:bb:cc:00:00:01", "<a href=file:///etc/passwd>" + QString(60, 'x'), 2, 36);
        detail.vendor = "Acme";
        ChartRecords records;
        const auto home = records.add(detail, "#123456", {{at(9, 0, 0), -52}});
        auto page = shownPage();
        // Waits until the window is mapped, so the labels have real widths before the details are
        // set.
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        page->updateSelectedDetails({home}, {home});
        auto *value = page->findChild<ElidedLabel *>("lblValueSSID");
        QVERIFY(value);
        // text() holds the whole name as displayText made it, isolates included; only shownText()
        // is cut.
        QCOMPARE(value->text(), displayText(detail.ssid));
        // QTRY_ waits for the layout to give the label a width, since the cut is worked out
        // against that width.
        QTRY_VERIFY(value->width() > 0);
        // Elision keeps the name's direction isolates.
        QVERIFY(QString(value->shownText()).remove(QChar(0x2069)).endsWith(QChar(0x2026)));
        // The cut text fits the label's width as measured in its own font.
        QVERIFY(value->fontMetrics().horizontalAdvance(value->shownText()) <= value->width());

        // A ToolTip help event sent to the label asks it for its tooltip as a resting pointer
        // would, at a point just inside its corner.
        QHelpEvent hover(QEvent::ToolTip, QPoint(4, 4), value->mapToGlobal(QPoint(4, 4)));
        QCoreApplication::sendEvent(value, &hover);
        QTRY_VERIFY(QToolTip::isVisible());
        // The tooltip is the whole text HTML-escaped inside a paragraph, so the link markup in the
        // name shows as characters and never becomes a link.
        QCOMPARE(QToolTip::text(), "<p>" + value->text().toHtmlEscaped() + "</p>");
        QToolTip::hideText();
        // Waited for, so the check on the vendor below cannot see this tooltip still up.
        QTRY_VERIFY(!QToolTip::isVisible());

        // A value that fits has no tooltip.
        auto *vendor = page->findChild<ElidedLabel *>("lblValueVendor");
        // Acme fits, so its shown and whole text agree before the hover is tried.
        QCOMPARE(vendor->shownText(), vendor->text());
        QHelpEvent short_(QEvent::ToolTip, QPoint(4, 4), vendor->mapToGlobal(QPoint(4, 4)));
        QCoreApplication::sendEvent(vendor, &short_);
        // Checked straight after the event: a label whose text fits raises no tooltip.
        QVERIFY(!QToolTip::isVisible());
    }

    // The values' column holds a BSSID, a type and every security text the scanner writes for
    // the kinds an access point offers together (a mixed or transition mode is two kinds) whole,
    // in the font in use and in a theme's larger one.
    void usualValuesWhole_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("the font in use") << 1.0;
        QTest::newRow("a larger font") << 1.4;
    }

    void usualValuesWhole()
    {
        QFETCH(double, scale);
        const QFont before = QApplication::font();
        // The guard restores the application font however the test ends, so a failed comparison in
        // one row cannot leave the larger font to the rows and tests after it.
        const auto restore = qScopeGuard([before] { QApplication::setFont(before); });
        QFont font = before;
        // 1.4 times the point size stands for a theme's larger font.
        font.setPointSizeF(before.pointSizeF() * scale);
        QApplication::setFont(font);
        using S = CWSecurity;
        // Six kinds give 6·5/2 = 15 unordered pairs from the loops below, each a network that
        // offers two kinds at once.
        const QList<S> kinds = {S::WPAPersonal,   S::WPA2Personal,   S::WPA3Personal,
                                S::WPAEnterprise, S::WPA2Enterprise, S::WPA3Enterprise};
        QList<WifiNetwork> pairs;
        for (qsizetype first = 0; first < kinds.size(); ++first) {
            for (qsizetype second = first + 1; second < kinds.size(); ++second) {
                WifiNetwork network;
                // The indices keep each pair's BSSID distinct, e.g. aa:bb:cc:00:0:1 for the first
                // pair.
                network.bssid = QStringLiteral("aa:bb:cc:00:%1:%2").arg(first).arg(second);
                network.securityKinds = WifiNetwork::securityBit(kinds[first])
                    | WifiNetwork::securityBit(kinds[second]);
                pairs.append(network);
            }
        }
        ChartRecords records;
        auto page = shownPage();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        // The box the values sit in; every value's geometry must lie inside its contents
        // rectangle.
        const QWidget *box = page->findChild<QWidget *>("boxDetail");
        // The pairs go through WifiDiscovery::convert, the step scanned networks take, so the
        // security texts checked are the ones the scanner writes.
        for (const auto &detail : WifiDiscovery::convert(pairs, std::nullopt, VendorList())) {
            const auto record = records.add(*detail, "#123456", {{at(9, 0, 0), -52}});
            page->updateSelectedDetails({record}, {record});
            for (const char *outlet : {"lblValueBSSID", "lblValueType", "lblValueSecurity"}) {
                auto *value = page->findChild<ElidedLabel *>(outlet);
                QVERIFY(value);
                // QTRY_COMPARE allows for the relayout after each new text; shown text equal to
                // the whole text means no ellipsis was needed.
                QTRY_COMPARE(value->shownText(), value->text());
                // Inside its box, not running on under the charts beside it.
                QVERIFY(box->contentsRect().contains(value->geometry()));
            }
        }
        // The loops end with first at index 4 and second at 5, so the last pair shown is WPA2 and
        // WPA3 Enterprise.
        QCOMPARE(label(page.get(), "lblValueSecurity")->text(),
                 "WPA2 Enterprise, WPA3 Enterprise"); // the last pair
    }

    // A value isolated by invisible direction marks is as high as the same value without them,
    // whichever font is in use (one without the marks leaves them to a taller fallback font).
    void valuesKeepTheirFontsHeight_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("DejaVu Sans") << "DejaVu Sans";
        QTest::newRow("Noto Sans") << "Noto Sans";
    }

    void valuesKeepTheirFontsHeight()
    {
        QFETCH(QString, family);
        const QFont before = QApplication::font();
        const auto restore = qScopeGuard([before] { QApplication::setFont(before); });
        // A 10-point font of the row's family is set application-wide, so both labels below are
        // measured in it.
        QApplication::setFont(QFont(family, 10));
        // displayText wraps the name in direction isolates; the bare label holds the same
        // characters without them.
        ElidedLabel isolated(displayText("Lindgren-Home"));
        ElidedLabel bare(QStringLiteral("Lindgren-Home"));
        QCOMPARE(isolated.sizeHint().height(), bare.sizeHint().height());
        // Both the preferred and the minimum heights must match, as a layout may use either.
        QCOMPARE(isolated.minimumSizeHint().height(), bare.minimumSizeHint().height());
    }

    void onlyOneSelectedShowsDetails_data()
    {
        QTest::addColumn<int>("selected");
        QTest::newRow("none") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("two") << 2;
    }

    void onlyOneSelectedShowsDetails()
    {
        QFETCH(int, selected);
        ChartRecords records;
        const auto a = records.add(wifi("aa:01", "a", 1, 6), "#111111", {{at(9, 0, 0), -50}});
        const auto b = records.add(wifi("aa:02", "b", 1, 6), "#222222", {{at(9, 0, 0), -60}});
        auto page = std::make_unique<NetworkDetailView>();
        // A fresh page shows the no-selection prompt before any update.
        QVERIFY(label(page.get(), "lblNoSelection")->isVisibleTo(page.get()));
        // Selecting b first gives the page something drawn, so the next call shows what becomes of
        // it when the selection then holds 0, 1 or 2 networks.
        page->updateSelectedDetails({b}, {a, b});
        // mid(0, selected) takes the first 0, 1 or 2 of a and b; only the one-network row should
        // show details.
        page->updateSelectedDetails(WifiDetailResultList {a, b}.mid(0, selected), {a, b});
        const bool shown = selected == 1;
        QCOMPARE(label(page.get(), "lblNoSelection")->isVisibleTo(page.get()), !shown);
        QCOMPARE(label(page.get(), "lblNoSelection")->text(),
                 "Select one network in the list to see its details.");
        for (const char *part : {"boxDetail", "chartBackgroundView", "bottomContainer"})
            QCOMPARE(page->findChild<QWidget *>(part)->isVisibleTo(page.get()), shown);
        // Hidden thumbnails keep what they drew.
        QCOMPARE(page->selectedDetail(), shown ? a : b);
        // The channel data keeps both networks in every row.
        QCOMPARE(page->channelDataSet().size(), 2);
    }

    void bars_data()
    {
        QTest::addColumn<QList<int>>("sameChannel"); // rssi of the other networks on it
        QTest::addColumn<double>("width");
        // A bar alone on its channel is 0.85 wide; any neighbour on the channel, even 299 of them,
        // makes it 0.5.
        QTest::newRow("alone") << QList<int>() << 0.85;
        QTest::newRow("with another") << QList<int> {-70} << 0.5;
        QTest::newRow("among 300") << QList<int>(299, -80) << 0.5;
    }

    void bars()
    {
        QFETCH(QList<int>, sameChannel);
        QFETCH(double, width);
        ChartRecords records;
        // Mean -65.6 dBm: truncated to -65 first, so the bar is 35 high.
        const auto chosen = records.add(wifi("aa:00", "home", 1, 6), "#ff0000",
                                        {{at(9, 0, 0), -65},
                                         {at(9, 0, 5), -66},
                                         {at(9, 0, 10), -66},
                                         {at(9, 0, 15), -65},
                                         {at(9, 0, 20), -66}});
        // A network on another channel, which must not appear among the bars.
        WifiDetailResultList all {
            records.add(wifi("bb:00", "far", 1, 11), "#00ff00", {{at(9, 0, 0), -40}})};
        for (qsizetype i = 0; i < sameChannel.size(); ++i)
            all.append(records.add(wifi(QStringLiteral("cc:%1").arg(i), "other", 1, 6), "#0000ff",
                                   {{at(9, 0, 0), sameChannel[i]}}));
        // The chosen network goes in at index 1, behind the far one, yet its bar must come first.
        all.insert(1, chosen);
        auto page = std::make_unique<NetworkDetailView>();
        page->updateSelectedDetails({chosen}, all);

        const auto *chart = page->findChild<BarChartView *>("channelThumbChart");
        QCOMPARE(chart->data()->barWidth, width);
        const auto &entries = chart->data()->dataSet->entries();
        // One bar for each network on the chosen channel, the neighbours plus the chosen one; the
        // far network is left out.
        QCOMPARE(entries.size(), sameChannel.size() + 1);
        // The chosen network's bar sits at x 0 whatever its place in the list passed in.
        QCOMPARE(entries.front(), (ChartEntry {0, 35}));
        QCOMPARE(page->channelDataSet().front().avgSignal, -65);
        // The record's colour #ff0000 becomes the bar's fill, equal to Qt::red.
        QCOMPARE(page->channelDataSet().front().fillColor, QColor(Qt::red));
        if (!sameChannel.isEmpty())
            QCOMPARE(entries[1], (ChartEntry {1, sameChannel.front() + 100.0}));
        QCOMPARE(label(page.get(), "channelLabel")->text(), "Channel 6");
    }

    // Names compare as Unicode does; a name that is the same text in another form is the same.
    void namesBarsHoldCanonicallyEqualNames()
    {
        ChartRecords records;
        // The same word written with é as one code point, and below as e plus a combining acute
        // accent; the two are canonically equivalent.
        const QString composed = QStringLiteral("Caf\u00e9");
        const QString decomposed = QStringLiteral("Cafe\u0301");
        const auto a = records.add(wifi("aa:01", composed, 1, 1), "#111111", {{at(9, 0, 0), -50}});
        const auto b =
            records.add(wifi("aa:02", decomposed, 2, 36), "#222222", {{at(9, 0, 0), -60}});
        // Plain Cafe has no accent, so it is a different name and gets no bar.
        const auto c = records.add(wifi("aa:03", "Cafe", 1, 1), "#333333", {{at(9, 0, 0), -60}});
        auto page = std::make_unique<NetworkDetailView>();
        page->updateSelectedDetails({a}, {a, b, c});
        // Two bars: a and b share a name once normalised, c does not.
        QCOMPARE(page->apDataSet().size(), 2);
        QCOMPARE(page->apDataSet()[1].bssid, "aa:02");
        QCOMPARE(page->apDataSet()[1].ssid, composed); // every bar carries the chosen name
    }

    void truncatedMeans_data()
    {
        QTest::addColumn<double>("mean");
        QTest::addColumn<std::optional<qint64>>("whole");
        QTest::newRow("fraction") << -65.6 << std::optional<qint64>(-65);
        // NaN, an infinity and 1e300 have no qint64 value, so truncatedSignal gives nothing for
        // them.
        QTest::newRow("not a number") << qQNaN() << std::optional<qint64>();
        QTest::newRow("infinite") << -qInf() << std::optional<qint64>();
        QTest::newRow("beyond 64 bits") << 1e300 << std::optional<qint64>();
        // -9.2e18 lies within qint64's range, whose least value is about -9.22e18, so it converts
        // whole.
        QTest::newRow("just inside") << -9.2e18 << std::optional<qint64>(qint64(-9.2e18));
    }

    void truncatedMeans()
    {
        QFETCH(double, mean);
        QFETCH(std::optional<qint64>, whole);
        // Truncation goes toward zero: -65.6 becomes -65, not -66.
        QCOMPARE(truncatedSignal(mean), whole);
    }

    // Records that break their rules still draw: no beacon, a colour that is no colour, a
    // signal outside -100...0.
    void brokenRecords()
    {
        // Built directly rather than through ChartRecords, so the result has no beacons and no
        // colour set.
        auto bare = std::make_shared<WifiDetailResult>(
            std::make_shared<WifiDetail>(wifi("aa:01", "bare", 1, 6, -120)));
        auto page = std::make_unique<NetworkDetailView>();
        page->updateSelectedDetails({bare}, {bare});
        // No beacons leave no signal points, and asking the empty line chart for a highlight gives
        // none.
        QVERIFY(page->signalDataSet().isEmpty());
        QVERIFY(page->findChild<LineChartView *>("signalThumbChart")->highlightForPoint({50, 50})
                == std::nullopt);
        // The colour that is no colour is drawn as gray.
        QCOMPARE(page->channelDataSet().front().fillColor, QColor(Qt::gray));
        // plottedSignal adds 100 and clamps to 0...100: -120 would give -20 and is plotted as 0;
        // 15 would give 115 and is plotted as 100.
        QCOMPARE(plottedSignal(-120), 0.0);
        QCOMPARE(plottedSignal(15), 100.0);
    }

    void hover()
    {
        ChartRecords records;
        const auto home =
            records.add(wifi("aa:01", "home", 1, 6), "#ff8800",
                        {{at(14, 2, 0), -50}, {at(14, 3, 7), -70}, {at(14, 4, 0), -60}});
        const auto next =
            records.add(wifi("aa:02", "<b>next</b>", 1, 6), "#0088ff", {{at(14, 2, 0), -40}});
        auto page = shownPage();
        page->updateSelectedDetails({home}, {home, next});
        // ConsoleCapture collects what the page prints while the pointer moves, compared at the
        // end.
        ConsoleCapture console;

        const auto *signal = page->findChild<LineChartView *>("signalThumbChart");
        // The point of the 14:03:07 sample: at() divided by 1000 is the chart's x, and y 30 is -70
        // + 100 on the plotted scale.
        const QPointF sample = inPage(page.get(), signal, at(14, 3, 7) / 1000.0, 30);
        page->mouseEntered(sample);
        // The move lands 1 pixel right of and 25 below the sample, and that sample is still the
        // one picked.
        page->mouseMoved(sample + QPointF(1, 25));
        QVERIFY(page->labelView());
        // The value label gives the sample's dBm to one decimal, not the plotted 30.
        QCOMPARE(page->labelView()->value(), "-70.0");
        QCOMPARE(page->labelView()->lblValue()->text(), "-70.0");
        QVERIFY(page->labelView()->isVisibleTo(page.get()));
        QCOMPARE(label(page.get(), "timeLabel")->text(), "14:03:07");
        QCOMPARE(signal->highlighted()->y, 30.0);

        // Over the channel bars: the second bar's network, in its colour, named as plain text.
        auto *channel = page->findChild<BarChartView *>("channelThumbChart");
        // x 1 on the channel bars is the second bar, the next network's.
        page->mouseMoved(inPage(page.get(), channel, 1, 20));
        QLabel *ssid = label(page.get(), "ssidLabel");
        QVERIFY(ssid->isVisibleTo(page.get()));
        QCOMPARE(ssid->text(), QString(QChar(0x2068)) + "<b>next</b>" + QChar(0x2069));
        QCOMPARE(ssid->textFormat(), Qt::PlainText);
        QCOMPARE(channel->data()->dataSet->highlightColor(), QColor(0x00, 0x88, 0xff));
        // Moving onto another thumbnail clears the signal chart's highlight and hides its time
        // label.
        QVERIFY(!signal->highlighted());
        QVERIFY(!label(page.get(), "timeLabel")->isVisibleTo(page.get()));

        // Leaving straight from the channel bars.
        page->mouseExited();
        QVERIFY(!ssid->isVisibleTo(page.get()));
        QVERIFY(!channel->highlighted());
        // One enter line and one exit line are printed for this whole run of moves.
        QCOMPARE(console.lines(),
                 (QStringList {"\"====> enter enters\"", "\"<==== mouse exits\""}));
    }

    // Moves of the real pointer over each thumbnail reach the page.
    void hoverFollowsThePointer()
    {
        ChartRecords records;
        const auto home =
            records.add(wifi("aa:01", "home", 1, 6), "#ff8800",
                        {{at(14, 2, 0), -50}, {at(14, 3, 7), -70}, {at(14, 4, 0), -60}});
        const auto next =
            records.add(wifi("aa:02", "next", 1, 6), "#0088ff", {{at(14, 2, 0), -40}});
        const auto twin =
            records.add(wifi("aa:03", "home", 1, 11), "#00ff88", {{at(14, 2, 0), -45}});
        auto page = shownPage();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        page->updateSelectedDetails({home}, {home, next, twin});
        // Moves go through the window, so they reach the charts as mouse events and not as direct
        // calls on the page.
        QWindow *window = page->windowHandle();

        const auto *signal = page->findChild<LineChartView *>("signalThumbChart");
        // The same sample as in hover, now reached by the pointer.
        QTest::mouseMove(window, inPage(page.get(), signal, at(14, 3, 7) / 1000.0, 30).toPoint());
        QVERIFY(page->labelView());
        QCOMPARE(page->labelView()->value(), "-70.0");
        QVERIFY(page->labelView()->isVisibleTo(page.get()));
        QCOMPARE(label(page.get(), "timeLabel")->text(), "14:03:07");
        QVERIFY(signal->highlighted());

        const auto *channel = page->findChild<BarChartView *>("channelThumbChart");
        QTest::mouseMove(window, inPage(page.get(), channel, 1, 20).toPoint());
        QVERIFY(label(page.get(), "ssidLabel")->isVisibleTo(page.get()));
        QCOMPARE(label(page.get(), "ssidLabel")->text(),
                 QString(QChar(0x2068)) + "next" + QChar(0x2069));
        QVERIFY(!signal->highlighted());

        const auto *names = page->findChild<BarChartView *>("apThumbChart");
        // x 1 on the names chart is twin, shown by its BSSID aa:03.
        QTest::mouseMove(window, inPage(page.get(), names, 1, 20).toPoint());
        QVERIFY(label(page.get(), "bssidLabel")->isVisibleTo(page.get()));
        QCOMPARE(label(page.get(), "bssidLabel")->text(),
                 QString(QChar(0x2068)) + "aa:03" + QChar(0x2069));
        QVERIFY(!channel->highlighted());
    }

    // Over a signal thumbnail without samples no highlight is found and the move stops there.
    void hoverOverNoSamples()
    {
        auto bare = std::make_shared<WifiDetailResult>(
            std::make_shared<WifiDetail>(wifi("aa:01", "bare", 1, 6)));
        auto page = shownPage();
        page->updateSelectedDetails({bare}, {bare});
        const auto *signal = page->findChild<LineChartView *>("signalThumbChart");
        // A point 20 pixels into the signal chart, given in page coordinates.
        page->mouseMoved(QPointF(signal->mapTo(page.get(), QPoint(20, 20))));
        QVERIFY(page->labelView()); // made all the same
        QVERIFY(!label(page.get(), "timeLabel")->isVisibleTo(page.get()));
    }
};

// QTEST_MAIN creates a QApplication, which the widgets and tooltips here need.
QTEST_MAIN(tst_NetworkDetailView)
#include "tst_NetworkDetailView.moc"
