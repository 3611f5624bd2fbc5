// SPDX-License-Identifier: GPL-3.0-or-later
#include "ApplicationWindows.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace Linkpace {

QWidgetList visibleApplicationWindows()
{
    QWidgetList windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // Only the Window and Dialog types count; popups, tool windows and tooltips have other
        // types.
        const Qt::WindowType type = widget->windowType();
        if (widget->isVisible() && (type == Qt::Window || type == Qt::Dialog)
            && !widget->windowFlags().testFlag(Qt::BypassWindowManagerHint))
            windows.append(widget);
    }
    return windows;
}

void fitOnScreen(QWidget *window)
{
    // Before the window is placed on a screen, the primary screen is used. With no screen at all,
    // nothing is done.
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The window manager's frame is known once it framed the window; until then its title bar
    // is guessed at the style's height.
    QMargins frame(window->geometry().left() - window->frameGeometry().left(),
                   window->geometry().top() - window->frameGeometry().top(),
                   window->frameGeometry().right() - window->geometry().right(),
                   window->frameGeometry().bottom() - window->geometry().bottom());
    if (frame.isNull())
        frame.setTop(window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window));
    // With a 1366×768 area and a guessed 30-pixel title bar, the room is 1366×738, so an 800×900
    // window becomes 800×738.
    const QSize room = area.size().shrunkBy(frame);
    const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
    // The minimum is applied last, so content needing more than the room keeps its size and may
    // still overflow.
    const QSize size = window->size().boundedTo(room).expandedTo(least);
    if (size != window->size())
        window->resize(size);
    if (!window->isVisible() && !window->testAttribute(Qt::WA_Moved))
        return; // the window manager places it, inside the area
    const QRect outer = window->frameGeometry();
    const int x = std::clamp(
        outer.x(), area.left(),
        std::max(area.left(), area.right() + 1 - frame.left() - size.width() - frame.right()));
    const int y = std::clamp(
        outer.y(), area.top(),
        std::max(area.top(), area.bottom() + 1 - frame.top() - size.height() - frame.bottom()));
    if (QPoint(x, y) != outer.topLeft())
        window->move(x, y);
}

} // namespace Linkpace
