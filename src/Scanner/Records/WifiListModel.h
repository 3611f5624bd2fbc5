// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WifiDetailResultHandler.h"
#include "WifiDetailType.h"

#include <QAbstractTableModel>
#include <QHash>

#include <optional>

namespace Linkpace {

// The network table's rows: every record handed over, in the order each was first handed over,
// as a colour column and 17 data columns. New records are inserted, a batch is one dataChanged:
// the model is never reset, so a view's scroll position, selection and open editor survive.
// Texts are those the table shows; outside text (SSID, vendor, country) comes raw, for the cells
// to make safe. Signal, noise and SNR are the latest beacon's; a figure not measured, and an
// unknown channel, show as the empty text. Main thread only.
class WifiListModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    // Named after the table's column outlets, in their order.
    enum Column {
        colorColumn,
        ssidColumn,
        annotationsColumn,
        bssidColumn,
        vendorColumn,
        channelColumn,
        channelWidthColumn,
        noiseLevelColumn,
        snrColumn,
        signalcolumn,
        signalMaxColumn,
        signalMinColumn,
        signalAvgColumn,
        bandColumn,
        modeColumn,
        maxRateColumn,
        securityColumn,
        countryCodeColumn,
        ColumnCount
    };
    Q_ENUM(Column)

    enum Role {
        ColorRole = Qt::UserRole + 1, // QColor of colorHexStr
        ExistRole, // bool: in the latest batch
        SecureRole, // bool: the lock is shown
        GaugeValueRole, // double, percent, unclamped: (latest rssi + 90) / 60 * 100
        GaugeMaxRole, // double, percent, unclamped: (maxSignal + 90) / 60 * 100
    };

    explicit WifiListModel(QObject *parent = nullptr);

    // Appends the records not yet held (rowsInserted), then tells one dataChanged for every row
    // held before. Records are never removed: the handler never drops one.
    void setRecords(const WifiDetailResultList &records);
    const WifiDetailResultList &records() const { return m_records; }
    const std::shared_ptr<WifiDetailResult> &record(int row) const { return m_records.at(row); }
    // -1 for a record not held.
    int rowOf(const WifiDetailResult *record) const { return m_rows.value(record, -1); }

    static Column columnOf(WifiDetailType type);
    static std::optional<WifiDetailType> detailTypeOf(int column);

    // A network is open when its security kinds hold none. An unknown kind is a protected one:
    // a scan reports it for an RSN or WPA element naming no kind of ours (OWE, FILS, later
    // suites) or one it cannot read. An empty list is secure too.
    static bool isOpen(const WifiDetail &detail);
    // p(x) of the signal texts and gauges: (x + 90) ÷ 0.6, unclamped.
    static double signalPercent(double dBm) { return (dBm + 90) / 0.6; }
    static QString text(const WifiDetailResult &record, int column);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // The note, on the index's record.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    WifiDetailResultList m_records;
    QHash<const WifiDetailResult *, int> m_rows;
};

} // namespace Linkpace
