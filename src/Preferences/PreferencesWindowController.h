// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>

class QAction;
class QToolBar;

namespace Linkpace {

class PreferencesViewController;
class UserDefaults;

// The Preferences window ("preferencesWindowVC"): a toolbar with the one pane it has, Columns,
// always the selected one.
class PreferencesWindowController final : public QMainWindow
{
    Q_OBJECT

public:
    explicit PreferencesWindowController(QWidget *parent = nullptr);
    explicit PreferencesWindowController(UserDefaults &defaults, QWidget *parent = nullptr);

    QToolBar *preferenceToolbar() const { return m_preferenceToolbar; }
    QAction *columnsItem() const { return m_columnsItem; }
    PreferencesViewController *columnsPane() const { return m_columnsPane; }

    // The Columns item: its pane is the only one, already shown.
    void columnsBtnAction();

private:
    QToolBar *m_preferenceToolbar = nullptr;
    QAction *m_columnsItem = nullptr;
    PreferencesViewController *m_columnsPane = nullptr;
};

} // namespace Linkpace
