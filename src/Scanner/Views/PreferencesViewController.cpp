/*
 * Builds the column-settings pane from its layout. create loads the layout, looks up the table and
 * the description label by object name, and returns null with a console message if either step
 * fails. viewDidLoad then puts a WifiColumnsModel on the table, with single-row selection and no
 * editors. Selecting a row writes that setting's description under the table.
 */
#include "PreferencesViewController.h"

#include "Platform/Console.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>

namespace Linkpace {

PreferencesViewController *PreferencesViewController::create(UserDefaults &defaults,
                                                             NotificationCenter &center,
                                                             QWidget *parent)
{
    PreferencesViewController *pane = createFromNib(parent);
    if (!pane) {
        Console::print(QStringLiteral("The layout PreferencesViewController does not load."));
        return nullptr;
    }
    pane->m_contentTableView = pane->findChild<QTableView *>(QStringLiteral("contentTableView"));
    pane->m_optionDescriptionLabel =
        pane->findChild<QLabel *>(QStringLiteral("optionDescriptionLabel"));
    if (!pane->m_contentTableView || !pane->m_optionDescriptionLabel) {
        Console::print(QStringLiteral("The layout PreferencesViewController lacks an outlet."));
        // The pane is deleted here, so a half-built pane never reaches the caller.
        delete pane;
        return nullptr;
    }
    pane->viewDidLoad(defaults, center);
    return pane;
}

void PreferencesViewController::viewDidLoad(UserDefaults &defaults, NotificationCenter &center)
{
    m_model = new WifiColumnsModel(defaults, center, this);
    QTableView *table = m_contentTableView;
    table->setModel(m_model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // No editor ever opens. The check box still toggles, because the delegate handles check clicks
    // itself and edit triggers do not govern that.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setShowGrid(false);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    table->horizontalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(26);
    // The check column gets a fixed 32 pixels, and the title column stretches over the rest.
    table->horizontalHeader()->resizeSection(WifiColumnsModel::SelectBtn, 32);
    table->horizontalHeader()->setStretchLastSection(true);
    m_optionDescriptionLabel->setTextFormat(Qt::PlainText);
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PreferencesViewController::tableViewSelectionDidChange);
}

void PreferencesViewController::tableViewSelectionDidChange()
{
    // With single selection, the first selected row is the only one. An empty selection clears the
    // label.
    const QModelIndexList rows = m_contentTableView->selectionModel()->selectedRows();
    m_optionDescriptionLabel->setText(
        rows.isEmpty()
            ? QString()
            : localizedDescription(wifiDetails().at(rows.first().row()).descriptionType));
}

} // namespace Linkpace
