// SPDX-License-Identifier: GPL-3.0-or-later
#include "WiFiInspectorWindowController.h"

#include "HorizontalSplitViewController.h"
#include "VerticalSplitViewController.h"

#include "Basics/LocalizedText.h"
#include "Basics/OutsideText.h"
#include "Widgets/ConfirmAlert.h"
#include "Widgets/LayoutLoader.h"
#include "Basics/WifiTexts.h"
#include "Platform/Console.h"
#include "Platform/Dispatch.h"
#include "Platform/NotificationCenter.h"
#include "Platform/UsageReporter.h"
#include "Wifi/WifiClient.h"
#include "Scanner/Sidebar/WifiFilterListViewController.h"
#include "Scanner/Records/WifiDiscovery.h"
#include "Scanner/Charts/ChartViewController.h"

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

const QString kLayout = QStringLiteral("Inspector");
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

template<typename View> QWidget *make(QWidget *parent)
{
    return new View(parent);
}

} // namespace

WiFiInspectorWindowController::Services WiFiInspectorWindowController::Services::standard()
{
    return {&WifiClient::shared(), &WifiDiscovery::shared(), &WifiDetailResultHandler::shared(),
            &UsageReporter::shared()};
}

void WiFiInspectorWindowController::registerPanes(LayoutLoader &loader,
                                                  const WifiListViewController::Services &table)
{
    // A pane that cannot be made leaves an empty place: the window skips what it would do. The
    // chart pane counts the records of the table's handler, not necessarily the shared one.
    loader.registerClass(QStringLiteral("ChartViewController"),
                         [handler = table.resultHandler](QWidget *parent) -> QWidget * {
                             if (ChartViewController *pane =
                                     ChartViewController::create(parent, *handler))
                                 return pane;
                             return new QWidget(parent);
                         });
    loader.registerClass(
        QStringLiteral("WifiListViewController"), [table](QWidget *parent) -> QWidget * {
            if (WifiListViewController *pane = WifiListViewController::create(table, parent))
                return pane;
            return new QWidget(parent);
        });
    loader.registerClass(QStringLiteral("WifiFilterListViewController"),
                         make<WifiFilterListViewController>);
}

WiFiInspectorWindowController *WiFiInspectorWindowController::create(Services services,
                                                                     const LayoutLoader &loader,
                                                                     QWidget *parent)
{
    auto *controller = new WiFiInspectorWindowController(std::move(services), parent);
    // The layout's root is this very window; its splits are our own classes.
    LayoutLoader layout = loader;
    layout.registerClass(QStringLiteral("WiFiInspectorWindowController"),
                         [controller](QWidget *) -> QWidget * { return controller; });
    layout.registerClass(QStringLiteral("HorizontalSplitViewController"),
                         make<HorizontalSplitViewController>);
    layout.registerClass(QStringLiteral("VerticalSplitViewController"),
                         make<VerticalSplitViewController>);
    QWidget *root = layout.load(kLayout, parent);
    if (root != controller) {
        delete root;
        delete controller;
        Console::print(QStringLiteral("The layout %1 does not load.").arg(kLayout));
        return nullptr;
    }
    if (!controller->takeOutlets()) {
        delete controller;
        return nullptr;
    }
    controller->windowDidLoad();
    return controller;
}

WiFiInspectorWindowController::WiFiInspectorWindowController(Services services, QWidget *parent)
    : QMainWindow(parent), m_services(std::move(services))
{ }

WiFiInspectorWindowController::~WiFiInspectorWindowController()
{
    // The panes go after this object's own part: they must not call back into it meanwhile.
    if (m_wifiListVC)
        m_wifiListVC->setDelegate<WiFiInspectorWindowController>(nullptr);
    if (m_wifiFilterListVC)
        m_wifiFilterListVC->setDelegate<WiFiInspectorWindowController>(nullptr);
    Console::print(QStringLiteral("inspector deinit"));
}

bool WiFiInspectorWindowController::takeOutlets()
{
    const auto take = [this](auto *&outlet, const char *name) {
        using Widget = std::remove_pointer_t<std::remove_reference_t<decltype(outlet)>>;
        outlet = findChild<Widget *>(QLatin1String(name));
        if (!outlet)
            Console::print(
                QStringLiteral("The layout %1 lacks \"%2\".").arg(kLayout, QLatin1String(name)));
        return outlet != nullptr;
    };
    bool complete = take(m_scanStateLabel, "scanStateLabel")
        & take(m_currentWifiLabel, "currentWifiLabel") & take(m_lockImageView, "lockImageView")
        & take(m_rateBox, "rateBox") & take(m_modeBox, "modeBox")
        & take(m_channelWidthBox, "channelWidthBox") & take(m_channelBox, "channelBox")
        & take(m_rateLabel, "rateLabel") & take(m_modeLabel, "modeLabel")
        & take(m_widthLabel, "widthLabel") & take(m_channelLabel, "channelLabel")
        & take(m_panelSwitch, "panelSwitch") & take(m_startBarItem, "startBarItem")
        & take(m_stopBtnItem, "stopBtnItem") & take(m_indicatorProgress, "indicatorProgress");
    if (m_panelSwitch && !panelSwitchSegment(1)) {
        Console::print(
            QStringLiteral("The layout %1 lacks the two toggles of \"panelSwitch\".").arg(kLayout));
        complete = false;
    }
    return complete;
}

QAbstractButton *WiFiInspectorWindowController::panelSwitchSegment(int segment) const
{
    const QList<QAbstractButton *> toggles =
        m_panelSwitch->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly);
    return segment >= 0 && segment < toggles.size() ? toggles[segment] : nullptr;
}

void WiFiInspectorWindowController::windowDidLoad()
{
    // The panes, where the layout holds them.
    m_horizontalSplitViewController = findChild<HorizontalSplitViewController *>();
    if (HorizontalSplitViewController *horizontal = m_horizontalSplitViewController) {
        m_verticalSplitViewController =
            qobject_cast<VerticalSplitViewController *>(horizontal->rightSplitItem());
        m_wifiFilterListVC =
            qobject_cast<WifiFilterListViewController *>(horizontal->leftSplitItem());
    }
    if (VerticalSplitViewController *vertical = m_verticalSplitViewController) {
        m_wifiListVC = qobject_cast<WifiListViewController *>(vertical->topSplitItem());
        m_chartVC = qobject_cast<ChartViewController *>(vertical->bottomSplitItem());
    }

    // Each toggle of the panel switch stays selected exactly while its pane is shown, however
    // the pane was folded.
    const std::pair<SplitViewController *, int> splits[] = {
        {m_horizontalSplitViewController, 0},
        {m_verticalSplitViewController, 1},
    };
    for (const auto &[split, segment] : splits) {
        QAbstractButton *toggle = panelSwitchSegment(segment);
        toggle->setCheckable(true);
        toggle->setChecked(true);
        connect(toggle, &QAbstractButton::clicked, this,
                [this, segment] { panelSwitchAction(segment); });
        if (!split)
            continue;
        split->viewDidLoad();
        connect(split, &SplitViewController::foldingItemMoved, this,
                [split, toggle] { toggle->setChecked(!split->isCollapsed()); });
    }

    m_stopBtnItem->setEnabled(false);
    drawToolbarIcons();
    connect(m_startBarItem, &QAction::triggered, this,
            &WiFiInspectorWindowController::startWifiScan);
    connect(m_stopBtnItem, &QAction::triggered, this, &WiFiInspectorWindowController::stopWifiScan);
    m_indicatorProgress->setRange(0, 0); // busy
    m_indicatorProgress->setTextVisible(false);
    m_indicatorProgress->hide();
    for (QLabel *label : {m_scanStateLabel, m_currentWifiLabel, m_rateLabel, m_modeLabel,
                          m_widthLabel, m_channelLabel})
        label->setTextFormat(Qt::PlainText);
    m_lockImageView->setPixmap(lockPixmap(m_lockImageView));
    showScanState();

    connect(m_services.client, &WifiClient::ssidDidChangeForWiFiInterfaceWithName, this,
            &WiFiInspectorWindowController::ssidDidChangeForWiFiInterfaceWithName);
    m_services.discover->setDelegate(this);
    if (m_wifiListVC)
        m_wifiListVC->setDelegate(this);
    if (m_wifiFilterListVC)
        m_wifiFilterListVC->setDelegate(this);

    refreshCurrentNetwork();

    QString error;
    if (!m_services.client->startMonitoringEventWithType(CWEventType::SSIDDidChange, &error))
        Console::debugPrint(QStringLiteral("Ooops! Something went wrong: ") + error);
}

void WiFiInspectorWindowController::drawToolbarIcons()
{
    m_startBarItem->setIcon(scanIcon(true, this));
    m_stopBtnItem->setIcon(scanIcon(false, this));
}

void WiFiInspectorWindowController::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && m_startBarItem && m_stopBtnItem)
        drawToolbarIcons();
}

void WiFiInspectorWindowController::panelSwitchAction(int segment)
{
    SplitViewController *split = nullptr;
    if (segment == 0)
        split = m_horizontalSplitViewController;
    else if (segment == 1)
        split = m_verticalSplitViewController;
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
    if (on) {
        m_scanFailed = false; // a failure of an earlier run says nothing of this one
        m_startBarItem->setEnabled(false);
        m_stopBtnItem->setEnabled(true);
        m_services.discover->startScan();
        m_indicatorProgress->show();
    } else {
        m_stopBtnItem->setEnabled(false);
        m_startBarItem->setEnabled(true);
        m_services.discover->stopScan();
        m_indicatorProgress->hide();
    }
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
        m_channelLabel->setText(QStringLiteral("Ch. %1").arg(link->wlanChannel->channelNumber));
        m_widthLabel->setText(
            channelWidthText(qint64(link->wlanChannel->channelWidth), WifiTextForm::Link));
    } else {
        m_channelLabel->setText(QStringLiteral("Channel"));
        m_widthLabel->setText(QStringLiteral("Width"));
    }
    m_modeLabel->setText(modeText(link ? link->activePHYMode : std::nullopt));
    m_rateLabel->setText(rate != 0 ? QString::number(rate, 'f', 0) + QStringLiteral(" Mbps")
                                   : QStringLiteral("Rate"));
    // An unknown security may well be a secured one: only an open network goes without the lock.
    m_lockImageView->setHidden(!joined || link->security == CWSecurity::None);
    for (QFrame *box : {m_channelBox, m_channelWidthBox, m_modeBox, m_rateBox})
        box->setHidden(!joined);
    Q_EMIT currentNetworkRefreshed();
}

void WiFiInspectorWindowController::showCurrentWifiName()
{
    // As wide as the name, up to a width that leaves the header its other values; a longer name
    // (escaped control characters make it so) is elided.
    const QFontMetrics metrics = m_currentWifiLabel->fontMetrics();
    const int margins = m_currentWifiLabel->width() - m_currentWifiLabel->contentsRect().width();
    const int width = std::min(metrics.horizontalAdvance(m_currentWifiName) + 1, kNameWidth);
    m_currentWifiLabel->setFixedWidth(width + margins);
    m_currentWifiLabel->setText(metrics.elidedText(m_currentWifiName, Qt::ElideRight, width));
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
        if (m_wifiListVC)
            m_wifiListVC->showMergedRecords(all);
        if (m_wifiFilterListVC)
            m_wifiFilterListVC->updateFilters(all);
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
    // Without an interface or with the radio off the scanner keeps trying and finds nothing: say
    // why rather than "Scanning" with no end.
    m_scanFailed = true;
    showScanState();
}

void WiFiInspectorWindowController::showScanState()
{
    const char *key = !m_scanning ? "WifiScan.Title.NotScanning"
        : m_scanFailed            ? "WifiScan.Title.ScanFailed"
                                  : "WifiScan.Title.Scanning";
    m_scanStateLabel->setText(text(key));
}

void WiFiInspectorWindowController::wifiListDidChange(const WifiDetailResultList &selected,
                                                      const WifiDetailResultList &shown)
{
    if (m_chartVC)
        m_chartVC->reloadChartData(selected, shown);
}

void WiFiInspectorWindowController::filterListDidSelect(const FilterListItemPtr &item)
{
    const WifiDetailResultList chosen = item ? item->wifiDetails() : WifiDetailResultList();
    if (m_wifiListVC) {
        m_wifiListVC->setWifiFilterDetails(chosen);
        m_wifiListVC->applyFilters();
    }
    // The pane ends with the rows just shown and nothing selected, once it has drawn at all.
    if (m_chartVC && m_chartVC->lastDetails())
        m_chartVC->reloadChartData({}, *m_chartVC->lastDetails());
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
        NotificationCenter::defaultCenter().post(QStringLiteral("WifiInspectorClosed"));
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
