// SPDX-License-Identifier: GPL-3.0-or-later
#include "WifiListModel.h"

#include "Wifi/WifiEnumerations.h"

namespace Linkpace {

WifiListModel::WifiListModel(QObject *parent) : QAbstractTableModel(parent) { }

// m_rows is updated inside the loop, so a record repeated within one batch is added only once. For
// example, with 10 records held and 3 new ones in a batch, rows 10 to 12 are inserted and rows 0
// to 9 get one dataChanged. Held records missing from the batch keep their rows.
void WifiListModel::setRecords(const WifiDetailResultList &records)
{
    const int before = int(m_records.size());
    WifiDetailResultList added;
    for (const auto &record : records) {
        // Rows are counted out ahead; the list itself grows inside the insertion.
        if (!m_rows.contains(record.get())) {
            m_rows.insert(record.get(), before + int(added.size()));
            added.append(record);
        }
    }
    if (!added.isEmpty()) {
        beginInsertRows({}, before, before + int(added.size()) - 1);
        m_records.append(added);
        endInsertRows();
    }
    // Only rows held before the batch are reported as changed, because the insertion already told
    // views about the new rows.
    if (before > 0)
        Q_EMIT dataChanged(index(0, 0), index(before - 1, ColumnCount - 1));
}

namespace {

// The column of each type, in the order of WifiDetailType (bssid before annotations, unlike the
// table).
constexpr WifiListModel::Column kColumns[kWifiDetailTypeCount] = {
    WifiListModel::ssidColumn,        WifiListModel::bssidColumn,
    WifiListModel::annotationsColumn, WifiListModel::vendorColumn,
    WifiListModel::channelColumn,     WifiListModel::channelWidthColumn,
    WifiListModel::noiseLevelColumn,  WifiListModel::snrColumn,
    WifiListModel::signalcolumn,      WifiListModel::signalMaxColumn,
    WifiListModel::signalMinColumn,   WifiListModel::signalAvgColumn,
    WifiListModel::bandColumn,        WifiListModel::modeColumn,
    WifiListModel::maxRateColumn,     WifiListModel::securityColumn,
    WifiListModel::countryCodeColumn,
};

} // namespace

// The type's numeric value is the index into kColumns, so colorColumn is never returned from here.
WifiListModel::Column WifiListModel::columnOf(WifiDetailType type)
{
    return kColumns[int(type)];
}

// colorColumn and ColumnCount map to no type, so their headers are blank.
std::optional<WifiDetailType> WifiListModel::detailTypeOf(int column)
{
    const auto found = std::find(std::begin(kColumns), std::end(kColumns), column);
    if (found == std::end(kColumns))
        return std::nullopt;
    return WifiDetailType(found - std::begin(kColumns));
}

bool WifiListModel::isOpen(const WifiDetail &detail)
{
    // Only an explicit None entry in the security list makes a network open.
    return detail.security.contains(qint64(CWSecurity::None));
}

namespace {

// An unmeasured figure is shown as nothing: no number could stand for it.
QString figureText(std::optional<qint64> figure)
{
    return figure ? QString::number(*figure) : QString();
}

} // namespace

QString WifiListModel::text(const WifiDetailResult &record, int column)
{
    const WifiDetail &detail = *record.wifiDetail();
    switch (Column(column)) {
    case ssidColumn:
        return detail.ssid;
    case annotationsColumn:
        return record.annotations();
    case bssidColumn:
        return detail.bssid;
    case vendorColumn:
        return detail.vendor;
    case channelColumn:
        return detail.channel != 0 ? QString::number(detail.channel) : QString();
    case channelWidthColumn:
        return detail.strBandWidth;
    case noiseLevelColumn:
        return figureText(record.latestBeacon().noise());
    case snrColumn:
        return figureText(record.latestBeacon().snr());
    case signalcolumn:
        return QString::asprintf("%lld dBm", record.latestBeacon().rssi());
    case signalMaxColumn:
        // For example, a maximum of -60 dBm shows as "-60 dBm (50%)", since (-60 + 90) / 0.6 = 50
        // and "%.f" rounds to a whole number.
        return QString::asprintf("%lld dBm (%.f%%)", record.maxSignal(),
                                 signalPercent(double(record.maxSignal())));
    case signalMinColumn:
        return QString::asprintf("%lld dBm(%.f%%)", record.minSignal(),
                                 signalPercent(double(record.minSignal())));
    case signalAvgColumn:
        return QString::asprintf("%.f dBm(%.f%%)", record.avgSignal(),
                                 signalPercent(record.avgSignal()));
    case bandColumn:
        return detail.strBand;
    case modeColumn:
        return detail.strModes;
    case maxRateColumn:
        // For example, a rate of 54 shows as "54.0Mbps".
        return QString::asprintf("%.1fMbps", detail.maxRate);
    case securityColumn:
        return detail.strSecurity;
    case countryCodeColumn:
        return detail.countryCode;
    // There is no text for the colour column: its value is served through ColorRole, and the proxy
    // sorts it by its hex string.
    case colorColumn:
    case ColumnCount:
        break;
    }
    return {};
}

int WifiListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_records.size());
}

int WifiListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant WifiListModel::data(const QModelIndex &index, int role) const
{
    // A row beyond the held records yields an empty QVariant instead of an out-of-range access.
    if (!index.isValid() || index.row() >= m_records.size())
        return {};
    const WifiDetailResult &record = *m_records.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return text(record, index.column());
    case ColorRole:
        return record.color();
    case ExistRole:
        return record.exist();
    case SecureRole:
        return !isOpen(*record.wifiDetail());
    case GaugeValueRole:
        // This is the same formula as signalPercent, written as / 60 * 100. For example, -90 dBm
        // gives 0, -30 dBm gives 100, and -20 dBm gives about 116.7.
        return (double(record.latestBeacon().rssi()) + 90) / 60 * 100;
    case GaugeMaxRole:
        return (double(record.maxSignal()) + 90) / 60 * 100;
    default:
        return {};
    }
}

QVariant WifiListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display headers have a title, and it comes from the column's detail type.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    const auto type = detailTypeOf(section);
    return type ? localizedTitle(*type) : QString();
}

Qt::ItemFlags WifiListModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Only the annotation column can be edited; every other cell keeps the base flags.
    if (index.column() == annotationsColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool WifiListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= m_records.size() || index.column() != annotationsColumn
        || role != Qt::EditRole)
        return false;
    // The note is written onto the shared record object itself, so every holder of that record
    // sees it. The dataChanged that follows marks the proxy's sort keys stale.
    m_records.at(index.row())->setAnnotations(value.toString());
    Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

} // namespace Linkpace
