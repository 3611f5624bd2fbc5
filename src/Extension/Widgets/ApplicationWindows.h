#pragma once

#include <QWidgetList>

namespace Linkpace {

// The application's windows that the user sees: visible top-level windows and dialogs that the
// window manager manages. Not the tray's own widget (an XEmbed icon is a top-level window that
// bypasses the window manager and counts as visible while the tray item is shown), not popups
// such as the popover or a menu.
QWidgetList visibleApplicationWindows();

} // namespace Linkpace
