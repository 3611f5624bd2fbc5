// SPDX-License-Identifier: GPL-3.0-or-later
// The speed-test panel of the main window: it drives the application's engine through a test
// (ping, download, upload), shows what the engine reports and stores each finished test.

#include "LinkpaceViewController.h"

#include "SpeedTestChart.h"

#include "Basics/LocalizedText.h"
#include "Basics/OutsideText.h"
#include "Basics/Saturating.h"
#include "Basics/SpeedText.h"
#include "Widgets/SpinningProgressIndicator.h"
#include "History/HistoryStore.h"
#include "History/SaveHistory.h"
#include "Platform/Dispatch.h"
#include "Platform/Settings.h"

#include <QAbstractButton>
#include <QLabel>

namespace Linkpace {

namespace {
constexpr int kChartTickMs = 100;
constexpr int kStatusShownAfterMs = 2000;
// What a result label shows before a test has measured it, as the layout has it.
const QString kNoFigure = QStringLiteral("–");
} // namespace

void LinkpaceViewController::prepareSpeedTest()
{
    m_download.chart = findChild<SpeedTestChart *>(QStringLiteral("downloadChart"));
    m_download.label = label("downloadResultLable");
    m_download.colour = SpeedTestChart::systemGreen();
    m_upload.chart = findChild<SpeedTestChart *>(QStringLiteral("uploadChart"));
    m_upload.label = label("uploadResultLable");
    m_upload.colour = SpeedTestChart::systemOrange();
    m_download.animationTimer.setObjectName(QStringLiteral("downloadAnimationTimer"));
    m_upload.animationTimer.setObjectName(QStringLiteral("uploadAnimationTimer"));
    for (TransferView *phase : {&m_download, &m_upload}) {
        phase->animationTimer.setInterval(kChartTickMs);
        connect(&phase->animationTimer, &QTimer::timeout, this,
                [this, phase] { appendChartPoint(*phase); });
    }
    connect(button("startButton"), &QAbstractButton::clicked, this,
            &LinkpaceViewController::startSpeedTestAction);

    observeSpeedTest();
    m_services.shared.speedTest->prepare();
    showLookingForServers("PrepareStart");
}

void LinkpaceViewController::observeSpeedTest()
{
    // Connected with this window as the context: they end with it. The list session's events
    // hop to the main thread; so do the phases' updates, through their coalescing reporters,
    // which take a report on the engine's thread without waiting and drop it once the window is
    // gone.
    SpeedTestByOokla *engine = m_services.shared.speedTest;
    using Self = LinkpaceViewController;
    connect(engine, &SpeedTestByOokla::speedTestDidLoadServerList, this,
            &Self::speedTestDidLoadServerList);
    connect(engine, &SpeedTestByOokla::speedTestDidChooseServers, this,
            &Self::speedTestDidChooseServers);
    connect(engine, &SpeedTestByOokla::speedTestDidFailToFindServers, this,
            &Self::speedTestDidFailToFindServers);
    connect(engine, &SpeedTestByOokla::speedTestDidReceiveClientInfo, this,
            &Self::speedTestDidReceiveClientInfo);
    connect(engine, &SpeedTestByOokla::speedTestDidFinishPing, this, &Self::speedTestDidFinishPing);
    connect(engine, &SpeedTestByOokla::speedTestDidFailPing, this, &Self::speedTestDidFailPing);
    connect(engine, &SpeedTestByOokla::speedTestDidStartDownload, this,
            &Self::speedTestDidStartDownload);
    connect(engine, &SpeedTestByOokla::speedTestDidUpdateDownload, this,
            m_download.updates.reporter(), Qt::DirectConnection);
    connect(engine, &SpeedTestByOokla::speedTestDidFinishDownload, this,
            &Self::speedTestDidFinishDownload);
    connect(engine, &SpeedTestByOokla::speedTestDidFailDownload, this,
            &Self::speedTestDidFailDownload);
    connect(engine, &SpeedTestByOokla::speedTestDidStartUpload, this,
            &Self::speedTestDidStartUpload);
    connect(engine, &SpeedTestByOokla::speedTestDidUpdateUpload, this,
            m_upload.updates.reporter(), Qt::DirectConnection);
    connect(engine, &SpeedTestByOokla::speedTestDidFinishUpload, this,
            &Self::speedTestDidFinishUpload);
    connect(engine, &SpeedTestByOokla::speedTestDidFailUpload, this, &Self::speedTestDidFailUpload);
}

void LinkpaceViewController::setServerStatus(const char *key)
{
    m_serverStatus = key;
    QString status = Localizable::text(QString::fromLatin1(key));
    if (!m_historyNotice.empty())
        status += u'\n' + Localizable::text(QString(QLatin1String(m_historyNotice)));
    setText("serverStatusLabel", status);
}

void LinkpaceViewController::setHistoryNotice(std::string_view key)
{
    if (m_historyNotice == key)
        return;
    m_historyNotice = key;
    setServerStatus(m_serverStatus);
}

void LinkpaceViewController::startSpeedTestAction()
{
    SpeedTestByOokla &engine = *m_services.shared.speedTest;
    if (engine.bestSpeedTestServers().isEmpty()) {
        engine.prepare();
        showLookingForServers("PrepareNoServer");
        return;
    }
    showServersReady();
    clearFigures();
    // Before the phase starts: its failure may be told from within the call.
    button("startButton")->setEnabled(false);
    engine.startPingPhase();
}

void LinkpaceViewController::showPrepareSuccess()
{
    // Only the first choice after the start, or after a look that found nothing, changes
    // anything; a list that left no server chosen is no success.
    if (m_serverSearch == ServerSearch::Ready
        || m_services.shared.speedTest->bestSpeedTestServers().isEmpty())
        return;
    showServersReady();
    QPointer<QLabel> status = label("serverStatusLabel");
    Dispatch::mainAfter(kStatusShownAfterMs, this, [status] {
        if (status)
            status->show();
    });
}

SpinningProgressIndicator *LinkpaceViewController::serverSpinner() const
{
    return findChild<SpinningProgressIndicator *>(QStringLiteral("serverUpdatingProgress"));
}

void LinkpaceViewController::showLookingForServers(const char *statusKey)
{
    m_serverSearch = ServerSearch::Looking;
    setServerStatus(statusKey);
    SpinningProgressIndicator *spinner = serverSpinner();
    spinner->show();
    spinner->startAnimation();
}

void LinkpaceViewController::showServersReady()
{
    m_serverSearch = ServerSearch::Ready;
    setServerStatus("PrepareSuccess");
    SpinningProgressIndicator *spinner = serverSpinner();
    spinner->stopAnimation();
    spinner->hide();
}

void LinkpaceViewController::clearFigures()
{
    for (const char *outlet : {"pingResultLable", "downloadResultLable", "uploadResultLable"})
        setText(outlet, kNoFigure);
    for (TransferView *phase : {&m_download, &m_upload}) {
        phase->result = 0;
        resetSpeedChart(phase->chart, phase->colour);
    }
}

void LinkpaceViewController::enableStartButton()
{
    button("startButton")->setEnabled(true);
}

void LinkpaceViewController::setupChartColors()
{
    for (const TransferView *phase : {&m_download, &m_upload}) {
        if (const auto &line = phase->chart->line()) {
            line->setColor(phase->colour);
            line->setFillColor(phase->colour);
            phase->chart->notifyDataSetChanged();
        }
    }
}

void LinkpaceViewController::speedTestDidLoadServerList()
{
    showPrepareSuccess();
}

void LinkpaceViewController::speedTestDidChooseServers()
{
    showPrepareSuccess();
}

void LinkpaceViewController::speedTestDidFailToFindServers()
{
    // Only a look the status line tells of ends here. The spinner would otherwise turn for as
    // long as the window is open; the reachability watch looks again.
    if (m_serverSearch != ServerSearch::Looking)
        return;
    m_serverSearch = ServerSearch::NoneFound;
    setServerStatus("PrepareUnreachable");
    SpinningProgressIndicator *spinner = serverSpinner();
    spinner->stopAnimation();
    spinner->hide();
}

void LinkpaceViewController::speedTestDidReceiveClientInfo(const QString &address, const QString &)
{
    if (!address.isEmpty())
        setText("publicIPValue", displayValue(address));
}

void LinkpaceViewController::speedTestDidFinishPing(int latencyMs)
{
    m_pingResult = latencyMs;
    setText("pingResultLable", QString::number(latencyMs));
    m_services.shared.speedTest->startDownloadPhase();
}

void LinkpaceViewController::speedTestDidFailPing()
{
    speedTestFailed();
}

void LinkpaceViewController::speedTestDidStartDownload()
{
    startTransferPhase(m_download);
}

void LinkpaceViewController::speedTestDidFinishDownload(double bytesPerSecond)
{
    SpeedTestByOokla *engine = m_services.shared.speedTest;
    if (!finishTransferPhase(m_download, bytesPerSecond, engine->totalDownloadedData()))
        return;
    // The cancelled download still arrives for a while from the link's buffers: an upload timed
    // meanwhile would share the line with it.
    setServerStatus("SpeedTestDraining");
    m_linkDrain.wait(bytesPerSecond, [this, engine] {
        setServerStatus("PrepareSuccess");
        engine->startUploadPhase();
    });
}

void LinkpaceViewController::speedTestDidFailDownload()
{
    speedTestFailed();
}

void LinkpaceViewController::speedTestDidStartUpload()
{
    startTransferPhase(m_upload);
}

void LinkpaceViewController::speedTestDidFinishUpload(double bytesPerSecond)
{
    if (!finishTransferPhase(m_upload, bytesPerSecond,
                             m_services.shared.speedTest->totalUploadedData()))
        return;
    HistoryStore &history = *m_services.history;
    SaveHistory::save(history, *m_services.shared.wifi, m_pingResult, m_download.result,
                      m_upload.result);
    // What could not be written stays pending and goes with the next save.
    setHistoryNotice(history.hasChanges() ? "HistorySaveFailed" : "");
    enableStartButton();
    Settings &settings = Settings::of(*m_services.shared.defaults);
    settings.setTestSpeedCounter(saturatingAdd(settings.testSpeedCounter(), 1));
    settings.synchronize();
}

void LinkpaceViewController::speedTestDidFailUpload()
{
    speedTestFailed();
}

void LinkpaceViewController::speedTestFailed()
{
    setServerStatus("SpeedTestFailed");
    Dispatch::mainAsync(this, [this] { enableStartButton(); });
}

void LinkpaceViewController::startTransferPhase(TransferView &phase)
{
    phase.animationOffset = 0;
    // The chart plots the result from its first tick on: not the previous test's.
    phase.result = 0;
    Dispatch::mainAsync(this, [this, &phase] { resetSpeedChart(phase.chart, phase.colour); });
    phase.animationTimer.start();
}

bool LinkpaceViewController::finishTransferPhase(TransferView &phase, double bytesPerSecond,
                                                 qint64 bytesMoved)
{
    phase.result = mbpsValue(bytesPerSecond);
    showSpeedInLabel(phase.label, bytesPerSecond);
    phase.animationTimer.stop();
    // Nothing arrived: the link or the server is gone, and 0.00 is no measurement to keep.
    if (bytesMoved > 0)
        return true;
    speedTestFailed();
    return false;
}

void LinkpaceViewController::resetSpeedChart(SpeedTestChart *chart, const QColor &colour)
{
    chart->setData(nullptr);
    chart->setupChart();
    chart->line()->setFillColor(colour);
}

void LinkpaceViewController::appendChartPoint(TransferView &phase)
{
    const ChartEntry entry {phase.animationOffset, phase.result};
    phase.animationOffset += 1;
    const std::shared_ptr<LineChartData> &data = phase.chart->data();
    if (data && !data->dataSets.empty())
        data->dataSets.front()->addEntry(entry);
    phase.chart->notifyDataSetChanged();
}

void LinkpaceViewController::storeSpeed(double &result, QLabel *label, double bytesPerSecond)
{
    result = mbpsValue(bytesPerSecond);
    showSpeedInLabel(label, bytesPerSecond);
}

void LinkpaceViewController::showSpeedInLabel(QLabel *label, double bytesPerSecond)
{
    label->setText(mbpsText(bytesPerSecond));
}

} // namespace Linkpace
