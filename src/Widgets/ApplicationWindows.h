// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidgetList>

namespace Linkpace {

// The application's windows that the user sees: visible top-level windows and dialogs that the
// window manager manages. Not the tray's own widget (an XEmbed icon is a top-level window that
// bypasses the window manager and counts as visible while the tray item is shown), not popups
// such as the popover or a menu.
QWidgetList visibleApplicationWindows();

// Makes a window about to be shown fit the available area of its screen with its frame: a size
// that would not fit is cut down (not below what its content needs), and a window placed partly
// off that area is moved in. Screens differ (a laptop's 1366×768, a panel, scaling): every
// window opens whole.
void fitOnScreen(QWidget *window);

} // namespace Linkpace
