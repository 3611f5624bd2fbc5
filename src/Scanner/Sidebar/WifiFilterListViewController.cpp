// SPDX-License-Identifier: GPL-3.0-or-later
#include "WifiFilterListViewController.h"

#include "FilterListHeaderView.h"

#include "Basics/LocalizedText.h"
#include "Platform/Console.h"
#include "Platform/Dispatch.h"

#include <QMouseEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTreeView>
#include <QVBoxLayout>

namespace Linkpace {

namespace {

// The groups' captions, in the order of FilterGroup.
const char *const kCaptionKeys[kFilterGroupCount] = {
    "Filter.NetworkName", "Filter.Mode", "Filter.ChannelWidth", "Filter.Security", "Filter.Vendor",
};

QList<std::shared_ptr<WifiFilterListModel>> makeLists()
{
    QList<std::shared_ptr<WifiFilterListModel>> lists;
    for (const char *key : kCaptionKeys)
        lists.append(
            std::make_shared<WifiFilterListModel>(Localizable::text(QString::fromLatin1(key))));
    return lists;
}

} // namespace

WifiFilterListViewController::WifiFilterListViewController(QWidget *parent)
    : QWidget(parent)
    , m_outline(new FilterListOutlineModel(makeLists(), this))
    , m_outlineView(new QTreeView(this))
    , m_regroupExecutor([](std::function<void()> work) {
        Dispatch::globalAsync(Dispatch::Priority::Default, std::move(work));
    })
{
    // A source list: no frame or column header, the window's colour behind the rows, one value
    // chosen at a time.
    m_outlineView->setObjectName(QStringLiteral("outlineView"));
    m_outlineView->setHeaderHidden(true);
    m_outlineView->setFrameShape(QFrame::NoFrame);
    m_outlineView->setBackgroundRole(QPalette::Window);
    m_outlineView->viewport()->setBackgroundRole(QPalette::Window);
    m_outlineView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_outlineView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_outlineView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_outlineView->setTextElideMode(Qt::ElideRight);
    m_outlineView->setExpandsOnDoubleClick(false);
    m_outlineView->setUniformRowHeights(true); // thousands of names lay out at once
    m_outlineView->setItemDelegate(new FilterListHeaderView(m_outlineView));
    m_outlineView->setModel(m_outline);
    m_outlineView->viewport()->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_outlineView);

    connect(m_outlineView, &QTreeView::collapsed, this, &WifiFilterListViewController::didCollapse);
    connect(m_outlineView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &WifiFilterListViewController::selectionDidChange);
}

WifiFilterListViewController::~WifiFilterListViewController()
{
    Console::print(QStringLiteral("filter list deinit"));
}

std::shared_ptr<WifiFilterListModel> WifiFilterListViewController::networkNameListModel() const
{
    return lists()[int(FilterGroup::NetworkName)];
}

std::shared_ptr<WifiFilterListModel> WifiFilterListViewController::modeListModel() const
{
    return lists()[int(FilterGroup::Mode)];
}

std::shared_ptr<WifiFilterListModel> WifiFilterListViewController::channelWidthListModel() const
{
    return lists()[int(FilterGroup::ChannelWidth)];
}

std::shared_ptr<WifiFilterListModel> WifiFilterListViewController::securityListModel() const
{
    return lists()[int(FilterGroup::Security)];
}

std::shared_ptr<WifiFilterListModel> WifiFilterListViewController::vendorListModel() const
{
    return lists()[int(FilterGroup::Vendor)];
}

void WifiFilterListViewController::updateFilters(const WifiDetailResultList &records)
{
    const quint64 generation = ++m_regroupsStarted;
    // The guard is taken here, on the main thread: the work must not touch the controller, which
    // may be gone before it ends.
    QPointer<WifiFilterListViewController> self(this);
    m_regroupExecutor([records, generation, self] {
        FilterListGroups groups = groupFilterLists(records);
        Dispatch::mainAsync([self, generation, groups = std::move(groups)] {
            if (self)
                self->install(generation, groups);
        });
    });
}

void WifiFilterListViewController::install(quint64 generation, const FilterListGroups &groups)
{
    // A regrouping that started before the groups shown would put older, fewer values back and
    // could drop the choice.
    if (generation <= m_installedRegroup)
        return;
    m_installedRegroup = generation;

    QItemSelectionModel *selection = m_outlineView->selectionModel();
    {
        const QScopedValueRollback restoring(m_restoringChoice, true);
        m_outline->setChildren(groups);
        if (!m_selectModel)
            return;
        for (int row = 0; row < lists().size(); ++row) {
            if (lists()[row]->name() != m_selectModel->name())
                continue;
            const QModelIndex group = m_outline->index(row, 0);
            if (!m_outlineView->isExpanded(group))
                break; // a folded group shows no row to select
            const FilterListItems &children = lists()[row]->children();
            for (int child = 0; child < children.size(); ++child) {
                if (children[child]->itemKey() == m_selectedItem->itemKey()) {
                    selection->select(m_outline->index(child, 0, group),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
                    break;
                }
            }
            break;
        }
    }
    // The table keeps the records of the item that was clicked until a value is clicked again.
    if (!selection->hasSelection())
        clearChoice();
}

bool WifiFilterListViewController::eventFilter(QObject *watched, QEvent *event)
{
    const bool press = event->type() == QEvent::MouseButtonPress;
    if (watched == m_outlineView->viewport()
        && (press || event->type() == QEvent::MouseButtonDblClick)) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QModelIndex index = m_outlineView->indexAt(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && index.isValid()) {
            // A double click is a press, a release, then this second event after a second
            // press: a header has folded twice already, and the outline must not select it.
            if (!press)
                return bool(m_outline->groupAt(index));
            if (!shouldSelectItem(index))
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool WifiFilterListViewController::shouldSelectItem(const QModelIndex &index)
{
    if (m_outline->groupAt(index)) {
        m_outlineView->setExpanded(index, !m_outlineView->isExpanded(index));
        return false;
    }
    const FilterListItemPtr item = m_outline->itemAt(index);
    if (!item)
        return false;
    m_selectedItem = item;
    m_selectModel = m_outline->groupAt(index.parent());
    Q_EMIT filterListDidSelect(item);
    return true;
}

void WifiFilterListViewController::didCollapse(const QModelIndex &group)
{
    const QModelIndexList selected = m_outlineView->selectionModel()->selectedRows();
    if (selected.isEmpty() || selected.first().parent() != group)
        return;
    clearChoice();
    // Qt keeps a folded row selected; here folding takes the selection away with the row.
    m_outlineView->selectionModel()->clearSelection();
}

void WifiFilterListViewController::selectionDidChange(const QItemSelection &)
{
    if (m_restoringChoice)
        return;
    const QModelIndexList selected = m_outlineView->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        if (m_selectedItem)
            clearChoice();
        return;
    }
    // A value reached from the keyboard: chosen as a click chooses it.
    if (const FilterListItemPtr item = m_outline->itemAt(selected.first());
        item && item != m_selectedItem)
        shouldSelectItem(selected.first());
}

void WifiFilterListViewController::clearChoice()
{
    m_selectedItem.reset();
    m_selectModel.reset();
    Q_EMIT filterListDidSelect(nullptr);
}

} // namespace Linkpace
