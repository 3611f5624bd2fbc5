// SPDX-License-Identifier: GPL-3.0-or-later
#include "StatusItem.h"

#include "StatusItemTexts.h"
#include "SystemStatusItemView.h"

#include "Platform/Console.h"

#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSystemTrayIcon>

#include <cmath>

namespace Linkpace {

StatusItem::StatusItem(SystemStatusItemView *view, int length, QDBusConnection bus, QObject *parent)
    : QObject(parent), m_view(view), m_length(length), m_notifier(std::move(bus))
{
    // A panel that sends a null point gives no position, so the cursor's is used. Either way the
    // click becomes a 1×1 rectangle, which popoverAnchor treats as a valid click.
    connect(&m_notifier, &StatusNotifierItem::activated, this, [this](const QPoint &point) {
        const QPoint where = point.isNull() ? QCursor::pos() : point;
        clicked(QRect(where, QSize(1, 1)));
    });
    connect(&m_notifier, &StatusNotifierItem::watcherChanged, this, &StatusItem::followHost);
    // setView draws once over the bus. followHost then adds the XEmbed icon if no watcher is
    // present and redraws for it.
    setView(view, length);
    followHost();
}

StatusItem::~StatusItem() = default;

// Each base size is kept once at its own size and once scaled to the screen. At ratio 2 this gives
// 16, 22, 24, 32, 44, 48, 64, 96, 128, with 32, 48 and 64 not repeated. At ratio 1 it gives the
// six base sizes.
QList<int> StatusItem::iconSizes(qreal devicePixelRatio)
{
    QList<int> sizes;
    for (int size : {16, 22, 24, 32, 48, 64}) {
        for (int pixels : {size, int(std::lround(size * devicePixelRatio))}) {
            if (!sizes.contains(pixels))
                sizes.append(pixels);
        }
    }
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

void StatusItem::setView(SystemStatusItemView *view, int length)
{
    m_view = view;
    m_length = length;
    // A null view keeps the old guide; redraw then returns at once.
    if (m_view)
        m_guide = StatusItemTexts::guide(*m_view);
    redraw();
}

void StatusItem::setVisible(bool visible)
{
    m_visible = visible;
    // An XEmbed icon made later takes m_visible when followHost creates it.
    m_notifier.setActive(visible);
    if (m_tray)
        m_tray->setVisible(visible);
}

void StatusItem::setSample(const LinkSample &sample)
{
    // Nothing is drawn here; the icon picks the sample up at the next redraw.
    m_sample = sample;
}

void StatusItem::setMenu(StatusNotifierMenu::Factory factory)
{
    // A copy is kept for the XEmbed icon's context menu before the factory is moved into the
    // notifier.
    m_menu = factory;
    m_notifier.setMenu(std::move(factory));
}

void StatusItem::redraw()
{
    if (!m_view)
        return;
    m_notifier.setLabel(StatusItemTexts::label(*m_view), m_guide);
    const QString toolTip = StatusItemTexts::toolTipBody(*m_view);
    m_notifier.setToolTipBody(toolTip);
    // The rate is drawn only while the view's details stack, which holds the rates, is shown.
    const StatusItemIcon icon = StatusItemIcon::of(m_sample, !m_view->detailsStack()->isHidden());
    // Pictures are rendered only when the icon's values differ. The images are kept so that the
    // XEmbed icon is built from the same pictures.
    if (icon != m_drawn) {
        m_drawn = icon;
        m_images.clear();
        QList<StatusNotifierPixmap> pixmaps;
        for (int size : iconSizes(qApp->devicePixelRatio())) {
            m_images.append(icon.draw(size));
            pixmaps.append(StatusNotifierPixmap::fromImage(m_images.last()));
        }
        m_notifier.setIcon(pixmaps);
        if (m_tray) {
            QIcon trayIcon;
            for (const QImage &image : std::as_const(m_images))
                trayIcon.addPixmap(QPixmap::fromImage(image));
            m_tray->setIcon(trayIcon);
        }
    }
    // Qt guesses whether a tooltip is markup; a body without a tag (a name alone) would show
    // its escapes. Its lines stay lines.
    const QString trayToolTip = QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(toolTip);
    // The tooltip is set only when its text changed.
    if (m_tray && m_tray->toolTip() != trayToolTip)
        m_tray->setToolTip(trayToolTip);
}

bool StatusItem::hasHost() const
{
    return m_notifier.hasWatcher() || QSystemTrayIcon::isSystemTrayAvailable();
}

void StatusItem::followHost()
{
    // Runs at construction and on each watcherChanged signal. While a watcher takes the item, the
    // XEmbed icon is dropped; when the watcher leaves, a new one is made.
    if (m_notifier.hasWatcher()) {
        m_tray.reset();
        return;
    }
    if (m_tray)
        return;
    // Static, so the message is printed once per process however many items or calls there are.
    static bool toldNoTray = false;
    if (!QSystemTrayIcon::isSystemTrayAvailable() && !std::exchange(toldNoTray, true))
        Console::print(
            QStringLiteral("No system tray here: the status item is kept but not shown."));
    // The icon is made even without a tray, so the item keeps its state and is ready if a tray
    // appears.
    m_tray = std::make_unique<QSystemTrayIcon>();
    connect(m_tray.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // A right click builds a new menu each time; it deletes itself when closed.
                if (reason == QSystemTrayIcon::Context && m_menu) {
                    if (QMenu *menu = m_menu()) {
                        menu->setAttribute(Qt::WA_DeleteOnClose);
                        menu->popup(QCursor::pos());
                    }
                    return;
                }
                if (reason != QSystemTrayIcon::Trigger)
                    return;
                const QRect icon = m_tray->geometry();
                // An icon whose geometry the tray does not report falls back to a 1×1 rectangle at
                // the cursor.
                clicked(icon.isValid() ? icon : QRect(QCursor::pos(), QSize(1, 1)));
            });
    // Clearing m_drawn makes the icon comparison in redraw fail, so the new icon is drawn even
    // when the values are unchanged.
    m_drawn.reset(); // the new icon gets its pictures
    redraw();
    m_tray->setVisible(m_visible);
}

void StatusItem::clicked(const QRect &where)
{
    // The rectangle is stored before the signal, so a slot that calls popoverAnchor sees this
    // click.
    m_clicked = where;
    Q_EMIT activated();
}

QPoint StatusItem::popoverAnchor(const QSize &popoverSize) const
{
    QScreen *screen = m_clicked.isValid() ? QGuiApplication::screenAt(m_clicked.center()) : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all, a 1280×800 area at the origin is assumed.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    // right() + 1 is the area's exclusive right edge, so the popover's right side meets the screen
    // edge.
    QPoint anchor(area.right() + 1 - popoverSize.width(), area.top());
    if (m_clicked.isValid()) {
        // Under the click on a panel in the upper half of the screen, above it otherwise.
        anchor.setX(m_clicked.center().x() - popoverSize.width() / 2);
        anchor.setY(m_clicked.center().y() < area.center().y()
                        ? m_clicked.bottom() + 1
                        : m_clicked.top() - popoverSize.height());
    }
    // The max keeps the upper bound at or above the lower one when the popover is wider or taller
    // than the area. For an area 1920 wide, a 400-wide popover's x stays between 0 and 1520.
    anchor.setX(std::clamp(anchor.x(), area.left(),
                           std::max(area.left(), area.right() + 1 - popoverSize.width())));
    anchor.setY(std::clamp(anchor.y(), area.top(),
                           std::max(area.top(), area.bottom() + 1 - popoverSize.height())));
    return anchor;
}

} // namespace Linkpace
