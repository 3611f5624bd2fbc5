/*
 * Wraps a QSystemTrayIcon whose picture and tooltip come from a SystemStatusItemView. The
 * constructor and setView store the view and length, then call redraw, which renders the view into
 * the icon and builds the tooltip from the view's visible labels. A tray click (Trigger) is passed
 * on as the activated() signal. popoverAnchor places a popover of a given size under the icon,
 * kept inside the screen's available area.
 */
#include "StatusItem.h"

#include "SystemStatusItemView.h"

#include "Platform/Console.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QScreen>

namespace Linkpace {

StatusItem::StatusItem(SystemStatusItemView *view, int length, QObject *parent)
    : QObject(parent), m_view(view), m_length(length)
{
    // Static, so the note is printed at most once per process, however many items are made.
    static bool toldNoTray = false;
    if (!QSystemTrayIcon::isSystemTrayAvailable() && !toldNoTray) {
        toldNoTray = true;
        Console::print(
            QStringLiteral("No system tray here: the status item is kept but not shown."));
    }
    connect(&m_tray, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Only a plain click is passed on; context-menu, double-click and middle-click
                // activations are dropped.
                if (reason == QSystemTrayIcon::Trigger)
                    Q_EMIT activated();
            });
    redraw();
}

StatusItem::~StatusItem()
{
    m_tray.hide();
}

void StatusItem::setView(SystemStatusItemView *view, int length)
{
    m_view = view;
    m_length = length;
    redraw();
}

void StatusItem::setVisible(bool visible)
{
    m_visible = visible;
    m_tray.setVisible(visible);
}

void StatusItem::redraw()
{
    // m_view is a QPointer, so a view that has been deleted reads as null here and the icon and
    // tooltip stay as they were.
    if (!m_view)
        return;
    const qreal ratio = qApp->devicePixelRatio();
    m_tray.setIcon(QIcon(m_view->render(m_length, ratio)));
    // Trays read tooltips as markup: every outside text goes in escaped.
    QStringList lines;
    if (!m_view->ssidLabel()->isHidden())
        lines << m_view->ssidLabel()->text().toHtmlEscaped(); // shown safely already
    if (!m_view->detailsStack()->isHidden())
        lines << QStringLiteral("↑ %1  ↓ %2")
                     .arg(m_view->uploadLabel()->text().toHtmlEscaped(),
                          m_view->downloadLabel()->text().toHtmlEscaped());
    m_tray.setToolTip(lines.join(u'\n'));
}

QPoint StatusItem::popoverAnchor(const QSize &popoverSize) const
{
    const QRect icon = m_tray.geometry();
    QScreen *screen = icon.isValid() ? QGuiApplication::screenAt(icon.center())
                                     : QGuiApplication::primaryScreen();
    // With no screen at all, a fixed 1280 by 800 area stands in so the arithmetic below still has
    // bounds.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    QPoint anchor = icon.isValid()
        ? QPoint(icon.center().x() - popoverSize.width() / 2, icon.bottom())
        : QPoint(area.right() - popoverSize.width(), area.top());
    // The upper bound never drops below area.left(), so a popover wider than the area starts at
    // the left edge instead of handing clamp an empty range.
    anchor.setX(std::clamp(anchor.x(), area.left(),
                           std::max(area.left(), area.right() - popoverSize.width())));
    // A popover that would run off the bottom opens above the icon instead, or from the bottom of
    // the area when the icon's place is unknown, but never above the area's top.
    if (anchor.y() + popoverSize.height() > area.bottom()) // a tray at the bottom of the screen
        anchor.setY(std::max(area.top(),
                             (icon.isValid() ? icon.top() : area.bottom()) - popoverSize.height()));
    return anchor;
}

} // namespace Linkpace
