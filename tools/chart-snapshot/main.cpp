// SPDX-License-Identifier: GPL-3.0-or-later
// chart-snapshot: draws the scanner's chart pane offscreen and writes its pages.
//
//   chart-snapshot (--records FILE | --scene FILE --scans N) [--select BSSID]... [--size WxH]
//                  --out DIR
//
// --records: a JSON array of records, each the fields of its first sighting (ssid, bssid, vendor,
// channel, noise, snr, band, width, strBand, strBandWidth, strModes, maxRate, strSecurity, type),
// "color" ("#rrggbb") and "beacons" ([[milliseconds since 1970, dBm], ...], oldest first; the
// first sighting's rssi is the first beacon's). A record without beacons is drawn as it is, but
// the handler never holds one, so the summary does not count it.
// --scene: a scene file (scenes/README.md) scanned N times, the clock stepped 5 s per scan from
// 09:15:00 local time on 4 May 2024; the records keep the scan's order of first sighting.
// --select: a record shown as selected (repeatable); the detail page needs exactly one.
//
// Writes page-0.png, page-1.png, page-2.png and plot.json: for each page, each chart's plot
// rectangle in the PNG ([x, y, width, height]) and the value ranges of its axes.
#include "Charts/ChartViewBase.h"
#include "Platform/Console.h"
#include "Resources/Resources.h"
#include "Scanner/Charts/ChartViewController.h"
#include "Scanner/Records/VendorList.h"
#include "Scanner/Records/WifiDiscovery.h"
#include "Wifi/SimulatedBackend.h"
#include "Wifi/WifiClient.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStackedWidget>

#include <algorithm>
#include <atomic>

using namespace Linkpace;

namespace {

constexpr qint64 kScanIntervalMs = 5000;
constexpr qint64 kMaxInputSize = 64 * 1024 * 1024;

std::optional<QByteArray> readInput(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxInputSize) {
        Console::printError(
            QStringLiteral("%1: cannot be read or is larger than 64 MiB").arg(path));
        return std::nullopt;
    }
    return file.readAll();
}

std::shared_ptr<WifiDetail> detailFrom(const QJsonObject &fields)
{
    auto detail = std::make_shared<WifiDetail>();
    const auto text = [&](const char *key) { return fields.value(QLatin1String(key)).toString(); };
    const auto whole = [&](const char *key) {
        return qint64(fields.value(QLatin1String(key)).toDouble());
    };
    detail->ssid = text("ssid");
    detail->bssid = text("bssid");
    detail->vendor = text("vendor");
    detail->channel = whole("channel");
    detail->rssi = whole("rssi");
    // A record without them was taken where no noise was measured.
    const auto figure = [&](const char *key) -> std::optional<qint64> {
        if (!fields.contains(QLatin1String(key)))
            return std::nullopt;
        return whole(key);
    };
    detail->noise = figure("noise");
    detail->snr = figure("snr");
    detail->band = whole("band");
    detail->width = whole("width");
    detail->strBand = text("strBand");
    detail->strBandWidth = text("strBandWidth");
    detail->strModes = text("strModes");
    detail->maxRate = fields.value(QLatin1String("maxRate")).toDouble();
    detail->strSecurity = text("strSecurity");
    detail->type = text("type");
    return detail;
}

// The records of the file, in its order, merged by `handler` at their beacons' times.
std::optional<WifiDetailResultList> recordsFromFile(const QString &path, qint64 &clock,
                                                    QString &color,
                                                    WifiDetailResultHandler &handler)
{
    const auto bytes = readInput(path);
    if (!bytes)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &error);
    if (!document.isArray()) {
        Console::printError(
            QStringLiteral("%1: no JSON array of records (%2)").arg(path, error.errorString()));
        return std::nullopt;
    }
    WifiDetailResultList records;
    for (const QJsonValue &value : document.array()) {
        const QJsonObject fields = value.toObject();
        const auto first = detailFrom(fields);
        const QJsonArray beacons = fields.value(QLatin1String("beacons")).toArray();
        if (beacons.isEmpty()) {
            records.append(std::make_shared<WifiDetailResult>(first));
            continue;
        }
        color = fields.value(QLatin1String("color")).toString();
        for (qsizetype i = 0; i < beacons.size(); ++i) {
            const QJsonArray sample = beacons[i].toArray();
            clock = qint64(sample.at(0).toDouble());
            auto sighting = i == 0 ? first : std::make_shared<WifiDetail>(*first);
            sighting->rssi = qint64(sample.at(1).toDouble());
            handler.mergeScanBatch({sighting}, [](const WifiDetailResultList &) {});
        }
        records.append(handler.results().value(first->bssid));
    }
    return records;
}

std::optional<WifiDetailResultList> recordsFromScene(const QString &path, int scans, qint64 start,
                                                     qint64 &clock,
                                                     WifiDetailResultHandler &handler)
{
    const auto bytes = readInput(path);
    if (!bytes)
        return std::nullopt;
    QString error;
    auto scene = WifiScene::fromJson(*bytes, &error);
    if (!scene) {
        Console::printError(QStringLiteral("%1: %2").arg(path, error));
        return std::nullopt;
    }
    auto sceneTime = std::make_shared<std::atomic<qint64>>(0);
    WifiClient client(std::make_shared<SimulatedBackend>(
        std::move(*scene), [sceneTime] { return sceneTime->load(); }));
    const VendorList vendors = VendorList::load();
    WifiDetailResultList records;
    for (int scan = 0; scan < scans; ++scan) {
        *sceneTime = scan * kScanIntervalMs;
        clock = start + scan * kScanIntervalMs;
        const auto interface = client.interface();
        const auto networks = interface ? interface->scanForNetworksWithName({}) : std::nullopt;
        if (!networks)
            continue;
        const WifiDetailBatch batch = WifiDiscovery::convert(*networks, interface->link(), vendors);
        handler.mergeScanBatch(batch, [](const WifiDetailResultList &) {});
        for (const auto &detail : batch) {
            const auto record = handler.results().value(detail->bssid);
            if (!records.contains(record))
                records.append(record);
        }
    }
    return records;
}

QJsonObject plotOf(const ChartViewBase &chart, const QWidget &pane)
{
    const QRectF plot = chart.plotRect().translated(chart.mapTo(&pane, QPoint(0, 0)));
    const ChartViewBase::Range range = chart.visibleRange();
    return {{QStringLiteral("plot"), QJsonArray {plot.x(), plot.y(), plot.width(), plot.height()}},
            {QStringLiteral("x"), QJsonArray {range.xMin, range.xMax}},
            {QStringLiteral("y"), QJsonArray {range.yMin, range.yMax}}};
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Resources::installTranslations(app);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws the scanner's chart pane to PNGs."));
    parser.addHelpOption();
    const QCommandLineOption recordsOption(
        QStringLiteral("records"), QStringLiteral("Records as JSON."), QStringLiteral("file"));
    const QCommandLineOption sceneOption(
        QStringLiteral("scene"), QStringLiteral("A scene to scan."), QStringLiteral("file"));
    const QCommandLineOption scansOption(QStringLiteral("scans"),
                                         QStringLiteral("Scans of the scene."),
                                         QStringLiteral("count"), QStringLiteral("24"));
    const QCommandLineOption selectOption(
        QStringLiteral("select"), QStringLiteral("A selected BSSID."), QStringLiteral("bssid"));
    const QCommandLineOption sizeOption(QStringLiteral("size"), QStringLiteral("The pane's size."),
                                        QStringLiteral("WxH"), QStringLiteral("1100x460"));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Output folder."),
                                       QStringLiteral("dir"));
    parser.addOptions(
        {recordsOption, sceneOption, scansOption, selectOption, sizeOption, outOption});
    parser.process(app);

    const QStringList size = parser.value(sizeOption).split(u'x');
    const int width = size.value(0).toInt();
    const int height = size.value(1).toInt();
    if (!parser.isSet(outOption) || parser.isSet(recordsOption) == parser.isSet(sceneOption)
        || width < 200 || height < 150 || width > 8000 || height > 8000) {
        Console::printError(QStringLiteral("Give --records or --scene, a --size of at least "
                                           "200x150 and --out."));
        return 2;
    }

    qint64 clock = 0;
    QString color;
    // Records take the file's colours; a scene's records take colours drawn from a fixed seed,
    // so that the same scene gives the same pictures.
    QRandomGenerator seeded(17);
    const bool fromFile = parser.isSet(recordsOption);
    WifiDetailResultHandler handler([&clock] { return clock; },
                                    [&] {
                                        if (fromFile)
                                            return color;
                                        QString drawn(u'#');
                                        for (int i = 0; i < 6; ++i)
                                            drawn +=
                                                QLatin1Char("123456789abcdef"[seeded.bounded(15)]);
                                        return drawn;
                                    });
    const qint64 start = QDateTime(QDate(2024, 5, 4), QTime(9, 15)).toMSecsSinceEpoch();
    const auto records = fromFile
        ? recordsFromFile(parser.value(recordsOption), clock, color, handler)
        : recordsFromScene(parser.value(sceneOption), parser.value(scansOption).toInt(), start,
                           clock, handler);
    if (!records)
        return 1;

    WifiDetailResultList selected;
    for (const QString &bssid : parser.values(selectOption))
        for (const auto &record : *records)
            if (record->wifiDetail()->bssid == bssid)
                selected.append(record);

    auto pane = std::make_unique<ChartViewController>();
    pane->setResultHandler(handler);
    pane->resize(width, height);
    pane->show();
    QApplication::processEvents();
    pane->reloadChartData(selected, *records);

    const QDir out(parser.value(outOption));
    if (!out.mkpath(QStringLiteral("."))) {
        Console::printError(QStringLiteral("%1: cannot be made").arg(out.path()));
        return 1;
    }
    QJsonObject plots;
    for (int page = 0; page < 3; ++page) {
        QAbstractButton *button = page == 0 ? pane->btnNetowrkDetails()
            : page == 1                     ? pane->btnSignal()
                                            : pane->btnSpectrum();
        button->click();
        QApplication::processEvents();
        const QString name = QStringLiteral("page-%1").arg(page);
        // A chart that draws on a worker starts when first painted: then it is waited for.
        (void)pane->grab();
        const auto shown = pane->chartsTabView()->currentWidget()->findChildren<ChartViewBase *>();
        while (std::any_of(shown.cbegin(), shown.cend(), [](const ChartViewBase *chart) {
            return chart->isVisible() && !chart->isPlotCurrent();
        }))
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!pane->grab().save(out.filePath(name + QStringLiteral(".png")))) {
            Console::printError(QStringLiteral("%1: cannot be written").arg(out.path()));
            return 1;
        }
        QJsonObject charts;
        for (const ChartViewBase *chart :
             pane->chartsTabView()->currentWidget()->findChildren<ChartViewBase *>())
            if (chart->isVisible())
                charts.insert(chart->objectName(), plotOf(*chart, *pane));
        plots.insert(name, charts);
    }
    QSaveFile file(out.filePath(QStringLiteral("plot.json")));
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(plots).toJson()) < 0
        || !file.commit()) {
        Console::printError(QStringLiteral("%1: cannot be written").arg(file.fileName()));
        return 1;
    }
    return 0;
}
