// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ValueColumnWidths.h"

#include "Link/LinkDrain.h"
#include "Platform/CoalescedValue.h"

#include <QGroupBox>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

class QLabel;

namespace Ui {
class SpeedTestPanel;
}

namespace Linkpace {

class HistoryStore;
class InterfaceCounters;
class SpeedTestByOokla;
class SpeedTestChart;
class UserDefaults;
class WifiClient;

// The main window's speed-test panel. A test runs ping, download and upload, each phase started by
// the result of the one before; the live charts follow the transfers; a finished test is stored
// in the history and counted ("testSpeedCounter"). Main thread only; made by the window's form.
class SpeedTestPanel final : public QGroupBox
{
    Q_OBJECT

public:
    // What the panel reads and writes; the application's own in the running program.
    struct Services
    {
        SpeedTestByOokla *speedTest = nullptr; // the application's engine
        WifiClient *wifi = nullptr; // the link a stored test is filed under
        UserDefaults *defaults = nullptr;
        // Where finished speed tests are stored.
        HistoryStore *history = nullptr;
        // The interface counters that the wait before an upload phase watches.
        std::function<std::unique_ptr<InterfaceCounters>()> linkCounters;
    };

    explicit SpeedTestPanel(QWidget *parent = nullptr);
    ~SpeedTestPanel() override;

    // Follows the engine and has it look for servers; once, before the window first shows.
    void prepareSpeedTest(Services services);
    // The fixed texts: captions, the button's title, the box's title.
    void showCaptions();
    // The window came to the screen: the charts take their colours; the history is read once the
    // panel has been drawn.
    void viewDidAppear();

    void startSpeedTestAction();
    void setupChartColors();
    void showPrepareSuccess();
    void enableStartButton();
    // Last latency in ms; 1001 until a ping phase ends.
    int pingResult() const { return m_pingResult; }
    // Last speeds in Mbps, two decimals.
    double downloadResult() const { return m_download.result; }
    double uploadResult() const { return m_upload.result; }

public Q_SLOTS:
    // The engine's events, on the main thread (the updates of a transfer phase go straight to
    // a coalescing reporter on the engine's thread).
    void speedTestDidLoadServerList();
    void speedTestDidChooseServers();
    void speedTestDidFailToFindServers();
    void speedTestDidFinishPing(int latencyMs);
    void speedTestDidFailPing();
    void speedTestDidStartDownload();
    void speedTestDidFinishDownload(double bytesPerSecond);
    void speedTestDidFailDownload();
    void speedTestDidStartUpload();
    void speedTestDidFinishUpload(double bytesPerSecond);
    void speedTestDidFailUpload();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // What the panel keeps of one transfer phase: its result, its chart and label, the chart's
    // animation, and the latest update from the engine's thread.
    struct TransferView
    {
        explicit TransferView(std::function<void(double)> storeSpeed)
            : updates(std::move(storeSpeed))
        { }
        double result = 0; // Mbps
        double animationOffset = 0; // x of the next chart point
        QTimer animationTimer;
        SpeedTestChart *chart = nullptr;
        QLabel *label = nullptr;
        QColor colour;
        CoalescedValue updates;
    };

    void observeSpeedTest();
    void setServerStatus(const char *key);
    // What went wrong with the history, said under the servers' state until it is mended: a
    // history that cannot be read, a test that could not be stored (empty: nothing).
    void setHistoryNotice(std::string_view key);
    // The spinner turns while servers are looked for.
    void showLookingForServers(const char *statusKey);
    // The status line says the servers are chosen; the spinner stops and goes.
    void showServersReady();
    // The figures and charts of the last test go; the labels show the layout's dash.
    void clearFigures();
    // A phase failed: the button comes back, the labels keep their texts.
    void speedTestFailed();
    void startTransferPhase(TransferView &phase);
    // The phase's result shown and its chart stopped; false when the phase moved nothing, which
    // ends the test as failed.
    bool finishTransferPhase(TransferView &phase, double bytesPerSecond, qint64 bytesMoved);
    void resetSpeedChart(SpeedTestChart *chart, const QColor &colour);
    void appendChartPoint(TransferView &phase);
    void storeSpeed(double &result, QLabel *label, double bytesPerSecond);
    void showSpeedInLabel(QLabel *label, double bytesPerSecond);

    std::unique_ptr<Ui::SpeedTestPanel> m_ui;
    Services m_services;
    ValueColumnWidths m_widths;
    bool m_historyReadPending = false;
    const char *m_serverStatus = "";
    std::string_view m_historyNotice;

    // What the status line tells of the servers: a look under way, ready, or none found.
    enum class ServerSearch { Looking, Ready, NoneFound };
    ServerSearch m_serverSearch = ServerSearch::Looking;
    int m_pingResult = 1001;
    TransferView m_download;
    TransferView m_upload;
    std::optional<LinkDrain> m_linkDrain;
};

} // namespace Linkpace
