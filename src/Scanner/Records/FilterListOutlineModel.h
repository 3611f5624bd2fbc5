// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FilterListGrouping.h"
#include "WifiFilterListModel.h"

#include <QAbstractItemModel>

namespace Linkpace {

// The sidebar's outline as an item model: one top-level row per group (its caption; the number
// of its values under FilterCountRole), one child row per value (its name as plain, safe text).
// Groups are never selectable; values never have children. Main thread only.
class FilterListOutlineModel final : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Role { FilterCountRole = Qt::UserRole + 1 };

    explicit FilterListOutlineModel(QList<std::shared_ptr<WifiFilterListModel>> lists,
                                    QObject *parent = nullptr);

    const QList<std::shared_ptr<WifiFilterListModel>> &lists() const { return m_lists; }

    // Replaces every group's values together, one group of `groups` per group of lists(). A row
    // whose value is still there keeps its persistent indexes, so a view keeps its unfolded
    // groups and its selection; a row whose value is gone loses them.
    void setChildren(const FilterListGroups &groups);

    // The group of a top-level row, the value of a child row; nullptr otherwise.
    std::shared_ptr<WifiFilterListModel> groupAt(const QModelIndex &index) const;
    FilterListItemPtr itemAt(const QModelIndex &index) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    // A child row's internal id is its group's row + 1; a group's is 0.
    static bool isValue(const QModelIndex &index) { return index.internalId() != 0; }

    QList<std::shared_ptr<WifiFilterListModel>> m_lists;
};

} // namespace Linkpace
