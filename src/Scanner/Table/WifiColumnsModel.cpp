// SPDX-License-Identifier: GPL-3.0-or-later
#include "WifiColumnsModel.h"

#include "Scanner/Records/WifiDetailManager.h"

namespace Linkpace {

// The settings are read from the store only here. Later changes reach this list only when they are
// made through setData.
WifiColumnsModel::WifiColumnsModel(UserDefaults &defaults, QObject *parent)
    : QAbstractTableModel(parent)
    , m_defaults(defaults)
    , m_wifiDetails(WifiDetailManager::loadItems(defaults))
{ }

int WifiColumnsModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_wifiDetails.size());
}

int WifiColumnsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant WifiColumnsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_wifiDetails.size())
        return {};
    const WifiDetailItem &item = m_wifiDetails.at(index.row());
    if (index.column() == SelectBtn && role == Qt::CheckStateRole)
        return item.selected ? Qt::Checked : Qt::Unchecked;
    if (index.column() == WifiDetailName && role == Qt::DisplayRole)
        return localizedTitle(item.detailType);
    // The tooltip is given for every column of a row, so hovering anywhere on the row shows the
    // setting's description.
    if (role == Qt::ToolTipRole)
        return localizedDescription(item.descriptionType);
    return {};
}

Qt::ItemFlags WifiColumnsModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() == SelectBtn)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool WifiColumnsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only the check-box column accepts edits, and only as a check state. Anything else returns
    // false, and the view keeps its old value.
    if (!index.isValid() || index.row() >= m_wifiDetails.size() || index.column() != SelectBtn
        || role != Qt::CheckStateRole)
        return false;
    WifiDetailItem &item = m_wifiDetails[index.row()];
    // Anything other than Unchecked, including a partial check, counts as selected.
    item.selected = value.value<Qt::CheckState>() != Qt::Unchecked;
    // The store is written before dataChanged is emitted.
    WifiDetailManager::updateItem(item, m_defaults);
    Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

} // namespace Linkpace
