// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLineEdit;
class QWidget;

namespace Linkpace {

// The keys that windows answer on GNOME and KDE, where Qt leaves them out.

// Escape and the desktop's Close keys (Ctrl+W) close the window, through its own close rule.
void closeOnStandardKeys(QWidget *window);

// Escape in a search field that holds text empties it; only in an empty one does it go on to
// close the window.
void clearOnEscape(QLineEdit *search);

// Return and Enter press the focused push or tool button inside `view`, as Space does: so in
// GNOME's applications and in KDE's dialogs, while Qt gives them to dialogs only. A widget on the
// key's way that takes it (a line edit, a table) keeps it.
void pressButtonsOnReturn(QWidget *view);

} // namespace Linkpace
