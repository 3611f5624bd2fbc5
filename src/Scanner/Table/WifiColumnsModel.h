// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Scanner/Records/WifiDetailItem.h"

#include <QAbstractTableModel>

namespace Linkpace {

class UserDefaults;

// The Columns pane's rows: one per stored column setting, read once. Column SelectBtn is a check
// box: ticking it stores the row's setting through WifiDetailManager::updateItem, which tells the
// network table; the row shows the new state. Column WifiDetailName is the column's title.
class WifiColumnsModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { SelectBtn, WifiDetailName, ColumnCount };

    explicit WifiColumnsModel(UserDefaults &defaults, QObject *parent = nullptr);

    const QList<WifiDetailItem> &wifiDetails() const { return m_wifiDetails; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    UserDefaults &m_defaults;
    QList<WifiDetailItem> m_wifiDetails;
};

} // namespace Linkpace
