// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreferencesViewController.h"
#include "ui_PreferencesViewController.h"

#include <QHeaderView>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QTableView>

namespace Linkpace {

namespace {

// Rows are chosen whole, so the chosen row's highlight already shows where the keyboard is; a
// cell's focus frame would only outline the empty space beside a check box.
class RowDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Cleared after the base class fills the option, since the base sets the focus flag from
        // the view's state.
        option->state &= ~QStyle::State_HasFocus;
    }
};

} // namespace

PreferencesViewController::PreferencesViewController(UserDefaults &defaults, QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::PreferencesViewController>())
{
    m_ui->setupUi(this);
    // Runs after setupUi() because it configures the table and label that setupUi() creates.
    viewDidLoad(defaults);
}

PreferencesViewController::~PreferencesViewController() = default;

QTableView *PreferencesViewController::contentTableView() const
{
    return m_ui->contentTableView;
}

QLabel *PreferencesViewController::optionDescriptionLabel() const
{
    return m_ui->optionDescriptionLabel;
}

void PreferencesViewController::viewDidLoad(UserDefaults &defaults)
{
    // Parented to this widget, which frees it.
    m_model = new WifiColumnsModel(defaults, this);
    QTableView *table = m_ui->contentTableView;
    table->setModel(m_model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // The table is the parent and frees the delegate.
    table->setItemDelegate(new RowDelegate(table));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setShowGrid(false);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    table->horizontalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(26);
    // Sizes the check-box column; the last column stretches to take the remaining width.
    table->horizontalHeader()->resizeSection(WifiColumnsModel::SelectBtn, 32);
    table->horizontalHeader()->setStretchLastSection(true);
    // Description text is shown literally and is never read as rich text.
    m_ui->optionDescriptionLabel->setTextFormat(Qt::PlainText);
    // Connected after setModel() because the view creates a new selection model when its model is
    // set, so an earlier connection would go to the old one.
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PreferencesViewController::tableViewSelectionDidChange);
}

void PreferencesViewController::tableViewSelectionDidChange()
{
    // With single selection this holds at most one row.
    const QModelIndexList rows = m_ui->contentTableView->selectionModel()->selectedRows();
    // An empty selection clears the label; otherwise the selected row's number indexes
    // wifiDetails() directly.
    m_ui->optionDescriptionLabel->setText(
        rows.isEmpty()
            ? QString()
            : localizedDescription(wifiDetails().at(rows.first().row()).descriptionType));
}

} // namespace Linkpace
