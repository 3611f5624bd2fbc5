// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreferencesWindowController.h"

#include "PreferencesViewController.h"

#include "Basics/LocalizedText.h"
#include "Platform/UserDefaults.h"
#include "Widgets/DesktopKeys.h"

#include <QAction>
#include <QToolBar>

namespace Linkpace {

// Builds the window over the process-wide UserDefaults::standard(). The other constructor takes
// any store, and the Columns pane reads and writes that store.
PreferencesWindowController::PreferencesWindowController(QWidget *parent)
    : PreferencesWindowController(UserDefaults::standard(), parent)
{ }

PreferencesWindowController::PreferencesWindowController(UserDefaults &defaults, QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("preferencesWindowVC"));
    setWindowTitle(Localizable::text(QStringLiteral("Preferences.Title")));
    // The toolbar is fixed in place. It cannot be moved or floated, and its toggle action is
    // disabled, so it cannot be hidden through that action and the pane switcher stays on screen.
    m_preferenceToolbar = addToolBar(QString());
    m_preferenceToolbar->setObjectName(QStringLiteral("preferenceToolbar"));
    m_preferenceToolbar->setMovable(false);
    m_preferenceToolbar->setFloatable(false);
    m_preferenceToolbar->toggleViewAction()->setEnabled(false);
    m_preferenceToolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_columnsItem =
        m_preferenceToolbar->addAction(Localizable::text(QStringLiteral("Preferences.Columns")));
    m_columnsItem->setObjectName(QStringLiteral("columnsItem"));
    // The item is checkable and checked from the start, so the only item shows as the selected
    // pane.
    m_columnsItem->setCheckable(true);
    m_columnsItem->setChecked(true);
    connect(m_columnsItem, &QAction::triggered, this,
            &PreferencesWindowController::columnsBtnAction);

    m_columnsPane = new PreferencesViewController(defaults, this);
    setCentralWidget(m_columnsPane);
    resize(460, 620);

    // Changes are stored as they are made, so the window closes like a dialog: Ctrl+W, Escape.
    closeOnStandardKeys(this);
}

void PreferencesWindowController::columnsBtnAction()
{
    // Triggering a checkable action flips its checked state first, so a click on the already
    // checked item would clear it. Checking it again keeps the one pane shown as selected.
    m_columnsItem->setChecked(true);
}

} // namespace Linkpace
