// SPDX-License-Identifier: GPL-3.0-or-later
#include "FilterListOutlineModel.h"

#include "Basics/OutsideText.h"

#include <QHash>

namespace Linkpace {

// Expects one list per sidebar group, in FilterGroup order.
FilterListOutlineModel::FilterListOutlineModel(QList<std::shared_ptr<WifiFilterListModel>> lists,
                                               QObject *parent)
    : QAbstractItemModel(parent), m_lists(std::move(lists))
{
    // Top-level rows are the groups, and the internal ids 1 to the group count name them, so the
    // lists must match the groups one to one.
    Q_ASSERT(m_lists.size() == kFilterGroupCount);
}

// Replaces every group's items while the persistent indexes on value rows follow their item by
// key; group rows keep their row, as their count never changes.
void FilterListOutlineModel::setChildren(const FilterListGroups &groups)
{
    // A layout change rather than a reset: a reset folds every group and drops the selection.
    QList<QPersistentModelIndex> parents;
    for (int row = 0; row < m_lists.size(); ++row)
        parents.append(index(row, 0));
    Q_EMIT layoutAboutToBeChanged(parents);

    // Only rows that views hold on to (unfolded, selected, current) are followed by name, and only
    // their groups are looked up.
    QModelIndexList from;
    QModelIndexList to;
    std::array<QHash<QString, int>, kFilterGroupCount> newRows;
    for (const QModelIndex &old : persistentIndexList()) {
        if (!isValue(old))
            continue;
        // index() gives a value row its group's row plus one as internal id, so this recovers the
        // group.
        const int group = int(old.internalId()) - 1;
        QHash<QString, int> &rows = newRows[size_t(group)];
        // A group's key-to-row table is built only when one of its indexes is first met.
        if (rows.isEmpty()) {
            const FilterListItems &children = groups[size_t(group)];
            rows.reserve(children.size());
            for (int row = 0; row < children.size(); ++row)
                rows.insert(children[row]->itemKey(), row);
        }
        // The old item's key is read before the lists are replaced below, so this step must come
        // first. A key missing from the new items gives -1 and an invalid index, which drops that
        // persistent index.
        const int row = rows.value(m_lists[group]->children()[old.row()]->itemKey(), -1);
        from.append(old);
        // The same column and internal id keep the moved index under its group.
        to.append(row < 0 ? QModelIndex() : createIndex(row, old.column(), old.internalId()));
    }
    for (int group = 0; group < m_lists.size(); ++group)
        m_lists[group]->setChildren(groups[size_t(group)]);
    changePersistentIndexList(from, to);
    Q_EMIT layoutChanged(parents);
    // Any group's item count may have changed, so every group row reports FilterCountRole afresh.
    Q_EMIT dataChanged(index(0, 0), index(int(m_lists.size()) - 1, 0), {FilterCountRole});
}

// Yields a group only for valid top-level rows, and a null pointer for value rows.
std::shared_ptr<WifiFilterListModel> FilterListOutlineModel::groupAt(const QModelIndex &index) const
{
    if (!index.isValid() || isValue(index))
        return nullptr;
    return m_lists.value(index.row());
}

FilterListItemPtr FilterListOutlineModel::itemAt(const QModelIndex &index) const
{
    if (!index.isValid() || !isValue(index))
        return nullptr;
    return m_lists[qsizetype(index.internalId()) - 1]->children().value(index.row());
}

QModelIndex FilterListOutlineModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent))
        return {};
    // Group rows carry id 0 and value rows their group's row plus one: a value under group row 1
    // (Mode) gets id 2.
    return createIndex(row, column, parent.isValid() ? quintptr(parent.row() + 1) : 0);
}

QModelIndex FilterListOutlineModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || !isValue(child))
        return {};
    // Id 2 gives back group row 1, at column 0.
    return createIndex(int(child.internalId()) - 1, 0, quintptr(0));
}

int FilterListOutlineModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_lists.size());
    // Only column 0 of a group has children; values never do.
    if (parent.column() != 0 || isValue(parent))
        return 0;
    return int(m_lists[parent.row()]->children().size());
}

int FilterListOutlineModel::columnCount(const QModelIndex &) const
{
    return 1;
}

// Groups show their name and, in FilterCountRole, their item count; values show their raw name
// through displayText.
QVariant FilterListOutlineModel::data(const QModelIndex &index, int role) const
{
    if (const auto group = groupAt(index)) {
        if (role == Qt::DisplayRole)
            return group->name();
        if (role == FilterCountRole)
            return int(group->children().size());
    } else if (const auto item = itemAt(index)) {
        if (role == Qt::DisplayRole)
            return displayText(item->itemName());
    }
    return {};
}

Qt::ItemFlags FilterListOutlineModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Only values can be selected; groups are enabled but not selectable.
    if (isValue(index))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    return Qt::ItemIsEnabled;
}

} // namespace Linkpace
