/*
 * Filters the application's top-level widgets down to the visible ones whose window type is
 * exactly Window or Dialog and that the window manager handles.
 */
#include "ApplicationWindows.h"

#include <QApplication>
#include <QWidget>

namespace Linkpace {

QWidgetList visibleApplicationWindows()
{
    QWidgetList windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = widget->windowType();
        if (widget->isVisible() && (type == Qt::Window || type == Qt::Dialog)
            && !widget->windowFlags().testFlag(Qt::BypassWindowManagerHint))
            windows.append(widget);
    }
    return windows;
}

} // namespace Linkpace
