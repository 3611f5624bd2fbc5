// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpeedTestPanel.h"
#include "ui_SpeedTestPanel.h"

#include "LiteralTitles.h"
#include "SpeedTestChart.h"

#include "Basics/LocalizedText.h"
#include "Basics/Saturating.h"
#include "Basics/SpeedText.h"
#include "History/HistoryStore.h"
#include "History/SaveHistory.h"
#include "Platform/Dispatch.h"
#include "Platform/Settings.h"
#include "SpeedTest/SpeedTestByOokla.h"
#include "Widgets/SelectableOnPointer.h"
#include "Widgets/SpinningProgressIndicator.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>

namespace Linkpace {

namespace {
constexpr int kChartTickMs = 100;
constexpr int kStatusShownAfterMs = 2000;
// What a result label shows before a test has measured it, as the layout has it.
const QString kNoFigure = QStringLiteral("–");

QString text(const char *key)
{
    return Localizable::text(QString::fromLatin1(key));
}
} // namespace

SpeedTestPanel::SpeedTestPanel(QWidget *parent)
    : QGroupBox(parent)
    , m_ui(std::make_unique<Ui::SpeedTestPanel>())
    , m_download([this](double speed) { storeSpeed(m_download.result, m_download.label, speed); })
    , m_upload([this](double speed) { storeSpeed(m_upload.result, m_upload.label, speed); })
{
    m_ui->setupUi(this);
    m_widths.remember(this);
    // The three figures stay selectable from the start: laid out as documents, their large
    // centred text sits a pixel higher, and would jump when the pointer came.
    selectableOnPointer({m_ui->pingLabel, m_ui->downloadLabel, m_ui->uploadLabel,
                         m_ui->serverStatusLabel, m_ui->historyButton});
}

SpeedTestPanel::~SpeedTestPanel() = default;

void SpeedTestPanel::showCaptions()
{
    const std::pair<QLabel *, const char *> captions[] = {
        {m_ui->historyButton, "History"},
        {m_ui->pingLabel, "Ping"},
        {m_ui->downloadLabel, "Download"},
        {m_ui->uploadLabel, "Upload"},
    };
    for (const auto &[caption, key] : captions)
        m_widths.setText(caption, text(key));
    m_ui->startButton->setText(literalButtonTitle(text("Start")));
    setTitle(text("Main.SpeedTest"));
}

void SpeedTestPanel::viewDidAppear()
{
    // The history is read once the window has been drawn (see paintEvent).
    m_historyReadPending = true;
    setupChartColors();
}

void SpeedTestPanel::paintEvent(QPaintEvent *event)
{
    QGroupBox::paintEvent(event);
    // Opening the store (a plugin, the file) and reading a long history take milliseconds to tens
    // of them: they come after the window's frame, not before it. The records are dropped:
    // nothing shows them yet; a history that cannot be read is said.
    if (std::exchange(m_historyReadPending, false))
        Dispatch::mainAsync(this, [this] {
            if (!SaveHistory::fetchAll(*m_services.history))
                setHistoryNotice("HistoryUnavailable");
            else if (m_historyNotice == "HistoryUnavailable")
                setHistoryNotice("");
        });
}

void SpeedTestPanel::changeEvent(QEvent *event)
{
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange)
        m_widths.widenAll();
}

void SpeedTestPanel::prepareSpeedTest(Services services)
{
    m_services = std::move(services);
    m_linkDrain.emplace(m_services.linkCounters());
    m_download.chart = m_ui->downloadChart;
    m_download.label = m_ui->downloadResultLable;
    m_download.colour = SpeedTestChart::systemGreen();
    m_upload.chart = m_ui->uploadChart;
    m_upload.label = m_ui->uploadResultLable;
    m_upload.colour = SpeedTestChart::systemOrange();
    m_download.animationTimer.setObjectName(QStringLiteral("downloadAnimationTimer"));
    m_upload.animationTimer.setObjectName(QStringLiteral("uploadAnimationTimer"));
    for (TransferView *phase : {&m_download, &m_upload}) {
        phase->animationTimer.setInterval(kChartTickMs);
        connect(&phase->animationTimer, &QTimer::timeout, this,
                [this, phase] { appendChartPoint(*phase); });
    }
    connect(m_ui->startButton, &QAbstractButton::clicked, this,
            &SpeedTestPanel::startSpeedTestAction);

    observeSpeedTest();
    m_services.speedTest->prepare();
    showLookingForServers("PrepareStart");
}

void SpeedTestPanel::observeSpeedTest()
{
    // Connected with this panel as the context: they end with it. The list session's events
    // hop to the main thread; so do the phases' updates, through their coalescing reporters,
    // which take a report on the engine's thread without waiting and drop it once the panel is
    // gone.
    SpeedTestByOokla *engine = m_services.speedTest;
    using Self = SpeedTestPanel;
    connect(engine, &SpeedTestByOokla::speedTestDidLoadServerList, this,
            &Self::speedTestDidLoadServerList);
    connect(engine, &SpeedTestByOokla::speedTestDidChooseServers, this,
            &Self::speedTestDidChooseServers);
    connect(engine, &SpeedTestByOokla::speedTestDidFailToFindServers, this,
            &Self::speedTestDidFailToFindServers);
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
    connect(engine, &SpeedTestByOokla::speedTestDidUpdateUpload, this, m_upload.updates.reporter(),
            Qt::DirectConnection);
    connect(engine, &SpeedTestByOokla::speedTestDidFinishUpload, this,
            &Self::speedTestDidFinishUpload);
    connect(engine, &SpeedTestByOokla::speedTestDidFailUpload, this, &Self::speedTestDidFailUpload);
}

void SpeedTestPanel::setServerStatus(const char *key)
{
    m_serverStatus = key;
    QString status = Localizable::text(QString::fromLatin1(key));
    if (!m_historyNotice.empty())
        status += u'\n' + Localizable::text(QString(QLatin1String(m_historyNotice)));
    m_widths.setText(m_ui->serverStatusLabel, status);
}

void SpeedTestPanel::setHistoryNotice(std::string_view key)
{
    if (m_historyNotice == key)
        return;
    m_historyNotice = key;
    setServerStatus(m_serverStatus);
}

void SpeedTestPanel::startSpeedTestAction()
{
    SpeedTestByOokla &engine = *m_services.speedTest;
    if (engine.bestSpeedTestServers().isEmpty()) {
        engine.prepare();
        showLookingForServers("PrepareNoServer");
        return;
    }
    showServersReady();
    clearFigures();
    // Before the phase starts: its failure may be told from within the call.
    m_ui->startButton->setEnabled(false);
    engine.startPingPhase();
}

void SpeedTestPanel::showPrepareSuccess()
{
    // Only the first choice after the start, or after a look that found nothing, changes
    // anything; a list that left no server chosen is no success.
    if (m_serverSearch == ServerSearch::Ready
        || m_services.speedTest->bestSpeedTestServers().isEmpty())
        return;
    showServersReady();
    QPointer<QLabel> status = m_ui->serverStatusLabel;
    Dispatch::mainAfter(kStatusShownAfterMs, this, [status] {
        if (status)
            status->show();
    });
}

void SpeedTestPanel::showLookingForServers(const char *statusKey)
{
    m_serverSearch = ServerSearch::Looking;
    setServerStatus(statusKey);
    SpinningProgressIndicator *spinner = m_ui->serverUpdatingProgress;
    spinner->show();
    spinner->startAnimation();
}

void SpeedTestPanel::showServersReady()
{
    m_serverSearch = ServerSearch::Ready;
    setServerStatus("PrepareSuccess");
    SpinningProgressIndicator *spinner = m_ui->serverUpdatingProgress;
    spinner->stopAnimation();
    spinner->hide();
}

void SpeedTestPanel::clearFigures()
{
    for (QLabel *figure :
         {m_ui->pingResultLable, m_ui->downloadResultLable, m_ui->uploadResultLable})
        m_widths.setText(figure, kNoFigure);
    for (TransferView *phase : {&m_download, &m_upload}) {
        phase->result = 0;
        resetSpeedChart(phase->chart, phase->colour);
    }
}

void SpeedTestPanel::enableStartButton()
{
    m_ui->startButton->setEnabled(true);
}

void SpeedTestPanel::setupChartColors()
{
    for (const TransferView *phase : {&m_download, &m_upload}) {
        if (const auto &line = phase->chart->line()) {
            line->setColor(phase->colour);
            line->setFillColor(phase->colour);
            phase->chart->notifyDataSetChanged();
        }
    }
}

void SpeedTestPanel::speedTestDidLoadServerList()
{
    showPrepareSuccess();
}

void SpeedTestPanel::speedTestDidChooseServers()
{
    showPrepareSuccess();
}

void SpeedTestPanel::speedTestDidFailToFindServers()
{
    // Only a look the status line tells of ends here. The spinner would otherwise turn for as
    // long as the window is open; the reachability watch looks again.
    if (m_serverSearch != ServerSearch::Looking)
        return;
    m_serverSearch = ServerSearch::NoneFound;
    setServerStatus("PrepareUnreachable");
    SpinningProgressIndicator *spinner = m_ui->serverUpdatingProgress;
    spinner->stopAnimation();
    spinner->hide();
}

void SpeedTestPanel::speedTestDidFinishPing(int latencyMs)
{
    m_pingResult = latencyMs;
    m_widths.setText(m_ui->pingResultLable, QString::number(latencyMs));
    m_services.speedTest->startDownloadPhase();
}

void SpeedTestPanel::speedTestDidFailPing()
{
    speedTestFailed();
}

void SpeedTestPanel::speedTestDidStartDownload()
{
    startTransferPhase(m_download);
}

void SpeedTestPanel::speedTestDidFinishDownload(double bytesPerSecond)
{
    SpeedTestByOokla *engine = m_services.speedTest;
    if (!finishTransferPhase(m_download, bytesPerSecond, engine->totalDownloadedData()))
        return;
    // The cancelled download still arrives for a while from the link's buffers: an upload timed
    // meanwhile would share the line with it.
    setServerStatus("SpeedTestDraining");
    m_linkDrain->wait(bytesPerSecond, [this, engine] {
        setServerStatus("PrepareSuccess");
        engine->startUploadPhase();
    });
}

void SpeedTestPanel::speedTestDidFailDownload()
{
    speedTestFailed();
}

void SpeedTestPanel::speedTestDidStartUpload()
{
    startTransferPhase(m_upload);
}

void SpeedTestPanel::speedTestDidFinishUpload(double bytesPerSecond)
{
    if (!finishTransferPhase(m_upload, bytesPerSecond, m_services.speedTest->totalUploadedData()))
        return;
    HistoryStore &history = *m_services.history;
    SaveHistory::save(history, *m_services.wifi, m_pingResult, m_download.result, m_upload.result);
    // What could not be written stays pending and goes with the next save.
    setHistoryNotice(history.hasChanges() ? "HistorySaveFailed" : "");
    enableStartButton();
    Settings &settings = Settings::of(*m_services.defaults);
    settings.setTestSpeedCounter(saturatingAdd(settings.testSpeedCounter(), 1));
    settings.synchronize();
}

void SpeedTestPanel::speedTestDidFailUpload()
{
    speedTestFailed();
}

void SpeedTestPanel::speedTestFailed()
{
    setServerStatus("SpeedTestFailed");
    Dispatch::mainAsync(this, [this] { enableStartButton(); });
}

void SpeedTestPanel::startTransferPhase(TransferView &phase)
{
    phase.animationOffset = 0;
    // The chart plots the result from its first tick on: not the previous test's.
    phase.result = 0;
    Dispatch::mainAsync(this, [this, &phase] { resetSpeedChart(phase.chart, phase.colour); });
    phase.animationTimer.start();
}

bool SpeedTestPanel::finishTransferPhase(TransferView &phase, double bytesPerSecond,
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

void SpeedTestPanel::resetSpeedChart(SpeedTestChart *chart, const QColor &colour)
{
    chart->setData(nullptr);
    chart->setupChart();
    chart->line()->setFillColor(colour);
}

void SpeedTestPanel::appendChartPoint(TransferView &phase)
{
    const ChartEntry entry {phase.animationOffset, phase.result};
    phase.animationOffset += 1;
    const std::shared_ptr<LineChartData> &data = phase.chart->data();
    if (data && !data->dataSets.empty())
        data->dataSets.front()->addEntry(entry);
    phase.chart->notifyDataSetChanged();
}

void SpeedTestPanel::storeSpeed(double &result, QLabel *label, double bytesPerSecond)
{
    result = mbpsValue(bytesPerSecond);
    showSpeedInLabel(label, bytesPerSecond);
}

void SpeedTestPanel::showSpeedInLabel(QLabel *label, double bytesPerSecond)
{
    label->setText(mbpsText(bytesPerSecond));
}

} // namespace Linkpace
