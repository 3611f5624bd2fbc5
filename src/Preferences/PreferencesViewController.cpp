// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreferencesViewController.h"

#include "Platform/Console.h"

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
        option->state &= ~QStyle::State_HasFocus;
    }
};

} // namespace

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
    table->setItemDelegate(new RowDelegate(table));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setShowGrid(false);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    table->horizontalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(26);
    table->horizontalHeader()->resizeSection(WifiColumnsModel::SelectBtn, 32);
    table->horizontalHeader()->setStretchLastSection(true);
    m_optionDescriptionLabel->setTextFormat(Qt::PlainText);
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PreferencesViewController::tableViewSelectionDidChange);
}

void PreferencesViewController::tableViewSelectionDidChange()
{
    const QModelIndexList rows = m_contentTableView->selectionModel()->selectedRows();
    m_optionDescriptionLabel->setText(
        rows.isEmpty()
            ? QString()
            : localizedDescription(wifiDetails().at(rows.first().row()).descriptionType));
}

} // namespace Linkpace
