// SPDX-License-Identifier: GPL-3.0-or-later
#include "WiFiInspectorWindowController.h"
#include "ui_Inspector.h"

#include "HorizontalSplitViewController.h"
#include "VerticalSplitViewController.h"

#include "Basics/LocalizedText.h"
#include "Basics/OutsideText.h"
#include "Basics/WifiTexts.h"
#include "Platform/Console.h"
#include "Platform/Dispatch.h"
#include "Platform/UsageReporter.h"
#include "Platform/UserDefaults.h"
#include "Scanner/Charts/ChartViewController.h"
#include "Scanner/Records/WifiDiscovery.h"
#include "Scanner/Sidebar/WifiFilterListViewController.h"
#include "Scanner/Table/WifiListViewController.h"
#include "Widgets/ConfirmAlert.h"
#include "Widgets/DesktopKeys.h"
#include "Wifi/WifiClient.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>

namespace Linkpace {

namespace {

constexpr int kNameWidth = 320;

QString text(const char *key)
{
    return Localizable::text(QString::fromLatin1(key));
}

// The header shows the active PHY mode as the link views do, with the mode's caption standing
// in where a mode has no text.
QString modeText(std::optional<CWPHYMode> mode)
{
    const QString text = phyModeText(qint64(mode.value_or(CWPHYMode::None)), WifiTextForm::Link);
    return text.isEmpty() ? QStringLiteral("Mode") : text;
}

// An empty 16-point square at the view's device pixel ratio, for the marks below.
QPixmap blankMark(const QWidget *view)
{
    const qreal ratio = view->devicePixelRatioF();
    QPixmap pixmap(QSize(16, 16) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A padlock in the label's text colour, drawn at the device's pixel ratio.
QPixmap lockPixmap(const QWidget *view)
{
    QPixmap pixmap = blankMark(view);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = view->palette().color(QPalette::WindowText);
    painter.setPen(QPen(ink, 1.8));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(QRectF(4.5, 1.5, 7, 9), 0, 180 * 16);
    painter.drawLine(QPointF(4.5, 6), QPointF(4.5, 7.5));
    painter.drawLine(QPointF(11.5, 6), QPointF(11.5, 7.5));
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawRoundedRect(QRectF(2.5, 7, 11, 8), 1.5, 1.5);
    return pixmap;
}

// The toolbar's start (a triangle) or stop (a square) mark in the window's text colour: the
// style's own are black pictures that vanish on a dark palette.
QIcon scanIcon(bool start, const QWidget *view)
{
    QPixmap pixmap = blankMark(view);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(view->palette().color(QPalette::WindowText));
    if (start)
        painter.drawPolygon(QPolygonF({QPointF(3, 2), QPointF(14, 8), QPointF(3, 14)}));
    else
        painter.drawRoundedRect(QRectF(3, 3, 10, 10), 1, 1);
    return QIcon(pixmap);
}

} // namespace

WiFiInspectorWindowController::Services WiFiInspectorWindowController::Services::standard()
{
    return {&WifiClient::shared(), &WifiDiscovery::shared(), &WifiDetailResultHandler::shared(),
            &UsageReporter::shared(), &UserDefaults::standard()};
}

WiFiInspectorWindowController::WiFiInspectorWindowController(Services services, QWidget *parent)
    : QMainWindow(parent)
    , m_services(std::move(services))
    , m_ui(std::make_unique<Ui::WiFiInspectorWindowController>())
{
    m_ui->setupUi(this);
    windowDidLoad();
}

WiFiInspectorWindowController::~WiFiInspectorWindowController()
{
    // The panes go after this object's own part: they must not call back into it meanwhile.
    disconnect(m_ui->wifiFilterListVC, nullptr, this, nullptr);
    Console::print(QStringLiteral("inspector deinit"));
}

QLabel *WiFiInspectorWindowController::scanStateLabel() const
{
    return m_ui->scanStateLabel;
}

QLabel *WiFiInspectorWindowController::currentWifiLabel() const
{
    return m_ui->currentWifiLabel;
}

QLabel *WiFiInspectorWindowController::lockImageView() const
{
    return m_ui->lockImageView;
}

QFrame *WiFiInspectorWindowController::rateBox() const
{
    return m_ui->rateBox;
}

QFrame *WiFiInspectorWindowController::modeBox() const
{
    return m_ui->modeBox;
}

QFrame *WiFiInspectorWindowController::channelWidthBox() const
{
    return m_ui->channelWidthBox;
}

QFrame *WiFiInspectorWindowController::channelBox() const
{
    return m_ui->channelBox;
}

QLabel *WiFiInspectorWindowController::rateLabel() const
{
    return m_ui->rateLabel;
}

QLabel *WiFiInspectorWindowController::modeLabel() const
{
    return m_ui->modeLabel;
}

QLabel *WiFiInspectorWindowController::widthLabel() const
{
    return m_ui->widthLabel;
}

QLabel *WiFiInspectorWindowController::channelLabel() const
{
    return m_ui->channelLabel;
}

QAction *WiFiInspectorWindowController::startBarItem() const
{
    return m_ui->startBarItem;
}

QAction *WiFiInspectorWindowController::stopBtnItem() const
{
    return m_ui->stopBtnItem;
}

QProgressBar *WiFiInspectorWindowController::indicatorProgress() const
{
    return m_ui->indicatorProgress;
}

HorizontalSplitViewController *WiFiInspectorWindowController::horizontalSplitViewController() const
{
    return m_ui->horizontalSplitViewController;
}

VerticalSplitViewController *WiFiInspectorWindowController::verticalSplitViewController() const
{
    return m_ui->verticalSplitViewController;
}

WifiListViewController *WiFiInspectorWindowController::wifiListVC() const
{
    return m_ui->wifiListVC;
}

WifiFilterListViewController *WiFiInspectorWindowController::wifiFilterListVC() const
{
    return m_ui->wifiFilterListVC;
}

ChartViewController *WiFiInspectorWindowController::chartVC() const
{
    return m_ui->chartVC;
}

QAbstractButton *WiFiInspectorWindowController::panelSwitchSegment(int segment) const
{
    switch (segment) {
    case 0:
        return m_ui->sidebarToggle;
    case 1:
        return m_ui->chartToggle;
    default:
        return nullptr;
    }
}

void WiFiInspectorWindowController::windowDidLoad()
{
    // The table and the chart pane work with this window's records.
    m_ui->wifiListVC->viewDidLoad(
        {m_services.resultHandler, m_services.client, m_services.defaults});
    m_ui->chartVC->setResultHandler(*m_services.resultHandler);

    // Each toggle of the panel switch stays selected exactly while its pane is shown, however
    // the pane was folded.
    const std::pair<SplitViewController *, int> splits[] = {
        {m_ui->horizontalSplitViewController, 0},
        {m_ui->verticalSplitViewController, 1},
    };
    for (const auto &entry : splits) {
        // Named copies: clang 14 cannot capture structured bindings in a lambda.
        SplitViewController *const split = entry.first;
        const int segment = entry.second;
        QAbstractButton *toggle = panelSwitchSegment(segment);
        toggle->setCheckable(true);
        toggle->setChecked(true);
        connect(toggle, &QAbstractButton::clicked, this,
                [this, segment] { panelSwitchAction(segment); });
        split->viewDidLoad();
        connect(split, &SplitViewController::foldingItemMoved, this,
                [split, toggle] { toggle->setChecked(!split->isCollapsed()); });
    }

    m_ui->stopBtnItem->setEnabled(false);
    drawToolbarIcons();
    connect(m_ui->startBarItem, &QAction::triggered, this,
            &WiFiInspectorWindowController::startWifiScan);
    connect(m_ui->stopBtnItem, &QAction::triggered, this,
            &WiFiInspectorWindowController::stopWifiScan);
    setupKeyboard();
    m_ui->indicatorProgress->setRange(0, 0); // busy
    m_ui->indicatorProgress->setTextVisible(false);
    m_ui->indicatorProgress->hide();
    for (QLabel *label : {m_ui->scanStateLabel, m_ui->currentWifiLabel, m_ui->rateLabel,
                          m_ui->modeLabel, m_ui->widthLabel, m_ui->channelLabel})
        label->setTextFormat(Qt::PlainText);
    m_ui->lockImageView->setPixmap(lockPixmap(m_ui->lockImageView));
    showScanState();

    connect(m_services.client, &WifiClient::ssidDidChangeForWiFiInterfaceWithName, this,
            &WiFiInspectorWindowController::ssidDidChangeForWiFiInterfaceWithName);
    WifiDiscovery *discover = m_services.discover;
    connect(discover, &WifiDiscovery::wifiDiscoveryDidUpdate, this,
            &WiFiInspectorWindowController::wifiDiscoveryDidUpdate);
    connect(discover, &WifiDiscovery::wifiDiscoveryScanStateChanged, this,
            &WiFiInspectorWindowController::wifiDiscoveryScanStateChanged);
    connect(discover, &WifiDiscovery::wifiDiscoveryDidFail, this,
            &WiFiInspectorWindowController::wifiDiscoveryDidFail);
    connect(m_ui->wifiFilterListVC, &WifiFilterListViewController::filterListDidSelect, this,
            &WiFiInspectorWindowController::filterListDidSelect);
    connect(m_ui->wifiListVC, &WifiListViewController::wifiListDidChange, m_ui->chartVC,
            &ChartViewController::reloadChartData);

    refreshCurrentNetwork();

    QString error;
    if (!m_services.client->startMonitoringEventWithType(CWEventType::SSIDDidChange, &error))
        Console::debugPrint(QStringLiteral("Ooops! Something went wrong: ") + error);
}

void WiFiInspectorWindowController::setupKeyboard()
{
    // Tab reaches start and stop first, as the eye does: the keyboard starts on the toolbar,
    // outside the Tab chain, and its buttons follow it there.
    for (QAction *item : {m_ui->startBarItem, m_ui->stopBtnItem})
        toolbarButton(item)->setFocusPolicy(Qt::TabFocus);
    m_ui->toolBar->setFocus();
    // The desktop's Refresh keys start a scan; the same keys with Shift stop it.
    QList<QKeySequence> start = QKeySequence::keyBindings(QKeySequence::Refresh);
    if (start.isEmpty())
        start << QKeySequence(Qt::Key_F5);
    QList<QKeySequence> stop;
    for (const QKeySequence &key : std::as_const(start))
        stop << QKeySequence(
            QKeyCombination(key[0].keyboardModifiers() | Qt::ShiftModifier, key[0].key()));
    const auto giveKeys = [](QAction *item, const QList<QKeySequence> &keys) {
        item->setShortcuts(keys);
        item->setToolTip(QStringLiteral("%1 (%2)").arg(
            item->iconText(), keys.constFirst().toString(QKeySequence::NativeText)));
    };
    giveKeys(m_ui->startBarItem, start);
    giveKeys(m_ui->stopBtnItem, stop);
    closeOnStandardKeys(this);
    clearOnEscape(m_ui->wifiListVC->filterSearchField());
    pressButtonsOnReturn(this);
}

QWidget *WiFiInspectorWindowController::toolbarButton(QAction *item) const
{
    return m_ui->toolBar->widgetForAction(item);
}

void WiFiInspectorWindowController::drawToolbarIcons()
{
    m_ui->startBarItem->setIcon(scanIcon(true, this));
    m_ui->stopBtnItem->setIcon(scanIcon(false, this));
}

void WiFiInspectorWindowController::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && m_ui->startBarItem && m_ui->stopBtnItem)
        drawToolbarIcons();
}

void WiFiInspectorWindowController::panelSwitchAction(int segment)
{
    SplitViewController *split = nullptr;
    if (segment == 0)
        split = m_ui->horizontalSplitViewController;
    else if (segment == 1)
        split = m_ui->verticalSplitViewController;
    if (split)
        split->setCollapsed(!split->isCollapsed());
}

void WiFiInspectorWindowController::startWifiScan()
{
    // Linux gates no scan on the user's position: the permission always counts as given.
    if (m_services.reporter)
        m_services.reporter->trackEvent(
            QStringLiteral("Start Wifi Scan"),
            {{QStringLiteral("locationPermission"), QStringLiteral("YES")}});
    setScanning(true);
}

void WiFiInspectorWindowController::stopWifiScan()
{
    setScanning(false);
}

void WiFiInspectorWindowController::setScanning(bool on)
{
    // A button pressed from the keyboard is disabled below: the keyboard goes on to the other.
    QWidget *pressed = toolbarButton(on ? m_ui->startBarItem : m_ui->stopBtnItem);
    const bool fromKeyboard = focusWidget() == pressed;
    if (on) {
        m_scanFailed = false; // a failure of an earlier run says nothing of this one
        m_ui->startBarItem->setEnabled(false);
        m_ui->stopBtnItem->setEnabled(true);
        m_services.discover->startScan();
        m_ui->indicatorProgress->show();
        // Without a Wi-Fi device the scanner has nothing to repeat: the window is idle again
        // while its state says why nothing comes.
        if (!m_services.discover->isScanning())
            showIdle();
    } else {
        showIdle();
        m_services.discover->stopScan();
    }
    if (fromKeyboard)
        toolbarButton(on ? m_ui->stopBtnItem : m_ui->startBarItem)->setFocus(Qt::TabFocusReason);
}

void WiFiInspectorWindowController::showIdle()
{
    m_ui->stopBtnItem->setEnabled(false);
    m_ui->startBarItem->setEnabled(true);
    m_ui->indicatorProgress->hide();
}

void WiFiInspectorWindowController::refreshCurrentNetwork()
{
    const std::shared_ptr<WifiInterface> interface = m_services.client->interface();
    if (!interface)
        return;
    const std::optional<WifiLink> link = interface->link();
    const std::optional<QString> ssid = link ? link->ssid : std::nullopt;
    const bool joined = ssid && !ssid->isEmpty();
    const double rate = link ? link->transmitRate.value_or(0) : 0;

    m_currentWifiName = joined ? displayText(*ssid) : text("WifiScan.Title.NoResult");
    showCurrentWifiName();
    if (link && link->wlanChannel) {
        m_ui->channelLabel->setText(QStringLiteral("Ch. %1").arg(link->wlanChannel->channelNumber));
        m_ui->widthLabel->setText(
            channelWidthText(qint64(link->wlanChannel->channelWidth), WifiTextForm::Link));
    } else {
        m_ui->channelLabel->setText(QStringLiteral("Channel"));
        m_ui->widthLabel->setText(QStringLiteral("Width"));
    }
    m_ui->modeLabel->setText(modeText(link ? link->activePHYMode : std::nullopt));
    m_ui->rateLabel->setText(rate != 0 ? QString::number(rate, 'f', 0) + QStringLiteral(" Mbps")
                                       : QStringLiteral("Rate"));
    // An unknown security may well be a secured one: only an open network goes without the lock.
    m_ui->lockImageView->setHidden(!joined || link->security == CWSecurity::None);
    for (QFrame *box : {m_ui->channelBox, m_ui->channelWidthBox, m_ui->modeBox, m_ui->rateBox})
        box->setHidden(!joined);
    Q_EMIT currentNetworkRefreshed();
}

void WiFiInspectorWindowController::showCurrentWifiName()
{
    // As wide as the name, up to a width that leaves the header its other values; a longer name
    // (escaped control characters make it so) is elided.
    const QFontMetrics metrics = m_ui->currentWifiLabel->fontMetrics();
    const int margins =
        m_ui->currentWifiLabel->width() - m_ui->currentWifiLabel->contentsRect().width();
    const int width = std::min(metrics.horizontalAdvance(m_currentWifiName) + 1, kNameWidth);
    m_ui->currentWifiLabel->setFixedWidth(width + margins);
    m_ui->currentWifiLabel->setText(metrics.elidedText(m_currentWifiName, Qt::ElideRight, width));
}

void WiFiInspectorWindowController::ssidDidChangeForWiFiInterfaceWithName(const QString &)
{
    // The radio settles on the new network before the header reads it.
    Dispatch::mainAfter(1000, this, [this] { refreshCurrentNetwork(); });
}

void WiFiInspectorWindowController::wifiDiscoveryDidUpdate(const WifiDetailBatch &batch)
{
    if (std::exchange(m_scanFailed, false))
        showScanState();
    m_services.resultHandler->mergeScanBatch(batch, [this](const WifiDetailResultList &all) {
        // A note being edited keeps the table as it is; the first batch after it catches up.
        m_ui->wifiListVC->showMergedRecords(all);
        m_ui->wifiFilterListVC->updateFilters(all);
    });
}

void WiFiInspectorWindowController::wifiDiscoveryScanStateChanged(bool scanning)
{
    m_scanning = scanning;
    if (!scanning)
        m_scanFailed = false;
    showScanState();
}

void WiFiInspectorWindowController::wifiDiscoveryDidFail()
{
    // Without an interface or with the radio off the scanner finds nothing: say why rather than
    // "Scanning" with no end.
    m_scanFailed = true;
    showScanState();
}

void WiFiInspectorWindowController::showScanState()
{
    const char *key = !m_scanning ? "WifiScan.Title.NotScanning"
        : m_scanFailed            ? "WifiScan.Title.ScanFailed"
                                  : "WifiScan.Title.Scanning";
    m_ui->scanStateLabel->setText(text(key));
}

void WiFiInspectorWindowController::filterListDidSelect(const FilterListItemPtr &item)
{
    const WifiDetailResultList chosen = item ? item->wifiDetails() : WifiDetailResultList();
    m_ui->wifiListVC->setWifiFilterDetails(chosen);
    {
        // The pane ends with the rows shown and no selection: drawn once, not first with the
        // table's selection and then again without it.
        const QSignalBlocker quiet(m_ui->wifiListVC);
        m_ui->wifiListVC->applyFilters();
    }
    m_ui->chartVC->reloadChartData({}, m_ui->wifiListVC->dataSources());
}

bool WiFiInspectorWindowController::windowShouldClose()
{
    if (m_services.resultHandler->results().isEmpty())
        return true;
    if (m_closeAlert) {
        m_closeAlert->raise(); // it answers this close already
        return false;
    }
    // Not waited on: the event loop runs on, so that quitting meanwhile is never held up (the
    // alert's Cancel answers a close, and then this window closes without asking).
    auto *alert = new ConfirmAlert(text("WifiScan.Close.title"), text("WifiScan.Close.description"),
                                   false, ConfirmAlert::CancelKeys::Default, this);
    alert->setObjectName(QStringLiteral("closeAlert"));
    alert->setWindowModality(Qt::WindowModal);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    m_closeAlert = alert;
    connect(alert, &QDialog::finished, this, [this, alert] {
        if (alert->clickedButton() != alert->okButton())
            return;
        Q_EMIT wifiInspectorClosed();
        setScanning(false);
        m_closeConfirmed = true;
        close();
    });
    alert->open();
    return false;
}

void WiFiInspectorWindowController::closeEvent(QCloseEvent *event)
{
    // Quitting asks every window to close: this one then closes without asking.
    if (m_quitWatch.isQuitting() || std::exchange(m_closeConfirmed, false) || windowShouldClose())
        QMainWindow::closeEvent(event);
    else
        event->ignore();
}

} // namespace Linkpace
