// SPDX-License-Identifier: GPL-3.0-or-later
#include "WifiListFilterModel.h"

#include <cmath>
#include <limits>

namespace Linkpace {

namespace {

const QString kLowBand = QStringLiteral("2.4 GHz");
const QString kHighBand = QStringLiteral("5 GHz");

// Membership is by object address, not by value, so a lookup succeeds only for the very record
// objects handed in. The counts stored next to these sets use records.size(), which includes any
// duplicate pointers.
QSet<const WifiDetailResult *> identities(const WifiDetailResultList &records)
{
    QSet<const WifiDetailResult *> set;
    set.reserve(records.size());
    for (const auto &record : records)
        set.insert(record.get());
    return set;
}

// NaN marks an unknown figure so that lessThan can recognise it and place it after every known
// value.
constexpr double kUnknownKey = std::numeric_limits<double>::quiet_NaN();

double figureKey(std::optional<qint64> figure)
{
    return figure ? double(*figure) : kUnknownKey;
}

// The number a numeric column sorts by, the value the cell shows: NaN where the cell is empty
// (unknown); absent for the columns sorted as text.
std::optional<double> numberKey(const WifiDetailResult &record, int column)
{
    const WifiDetail &detail = *record.wifiDetail();
    switch (WifiListModel::Column(column)) {
    case WifiListModel::channelColumn:
        // Channel 0 counts as unknown, the same rule that leaves the cell's text empty.
        return detail.channel != 0 ? double(detail.channel) : kUnknownKey;
    case WifiListModel::noiseLevelColumn:
        return figureKey(record.latestBeacon().noise());
    case WifiListModel::snrColumn:
        return figureKey(record.latestBeacon().snr());
    case WifiListModel::signalcolumn:
        return double(record.latestBeacon().rssi());
    case WifiListModel::signalMaxColumn:
        return double(record.maxSignal());
    case WifiListModel::signalMinColumn:
        return double(record.minSignal());
    case WifiListModel::signalAvgColumn:
        return record.avgSignal();
    case WifiListModel::maxRateColumn:
        return detail.maxRate;
    default:
        return std::nullopt;
    }
}

// The switch in numberKey depends only on the column and not on the record, so one static probe
// with a default WifiDetail is enough to classify every column. The probe is built on the first
// call.
bool isNumberColumn(int column)
{
    static const WifiDetailResult probe(std::make_shared<WifiDetail>());
    return numberKey(probe, column).has_value();
}

// Columns whose values change as scans go on; their keys are made anew before each sort.
bool changesOverTime(int column)
{
    // The annotation is editable through setData, and the signal extremes and average move with
    // each beacon. Text keys for all other columns are kept across sorts.
    return column == WifiListModel::annotationsColumn || column == WifiListModel::signalMaxColumn
        || column == WifiListModel::signalMinColumn || column == WifiListModel::signalAvgColumn;
}

// The user's locale; the C locale has no collation rules (it orders by code point, capitals
// first), so English rules stand in for it.
QLocale collationLocale()
{
    const QLocale locale;
    return locale.language() == QLocale::C ? QLocale(QLocale::English) : locale;
}

} // namespace

// Numeric mode orders digits by value, so "ch9" comes before "ch10". Case-insensitivity makes
// "cafe" and "Cafe" sort as equals, which leaves them in model order.
WifiListFilterModel::WifiListFilterModel(WifiListModel *model, QObject *parent)
    : QSortFilterProxyModel(parent), m_model(model), m_collator(collationLocale())
{
    // Sorted and filtered when asked: a batch re-sorts once, not once per changed row.
    setDynamicSortFilter(false);
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    m_collator.setNumericMode(true);
    setSourceModel(model);
    // Each batch from setRecords and each edited note emits dataChanged, so the next lessThan
    // remakes the keys.
    connect(model, &QAbstractItemModel::dataChanged, this, [this] { m_keysStale = true; });
}

void WifiListFilterModel::setSearchDetails(const WifiDetailResultList &records)
{
    m_search = identities(records);
    m_searchCount = records.size();
}

void WifiListFilterModel::setFilterDetails(const WifiDetailResultList &records)
{
    m_filter = identities(records);
    m_filterCount = records.size();
}

// sortColumn() stays -1 until a sort has been asked for, and then nothing is sorted.
void WifiListFilterModel::resort()
{
    // One layout change; rebuilding the mapping instead (invalidate) measured 25 times slower
    // with a few hundred rows selected.
    if (sortColumn() >= 0)
        sort(sortColumn(), sortOrder());
}

const std::shared_ptr<WifiDetailResult> &WifiListFilterModel::recordAt(int proxyRow) const
{
    // proxyRow must be a valid shown row. Column 0 is enough because a row maps to the same source
    // row in every column.
    return m_model->record(mapToSource(index(proxyRow, 0)).row());
}

WifiDetailResultList WifiListFilterModel::shownRecords() const
{
    WifiDetailResultList shown;
    const int rows = rowCount();
    shown.reserve(rows);
    for (int row = 0; row < rows; ++row)
        shown.append(recordAt(row));
    return shown;
}

// The base follows the same precedence as baseAccepts: the search first, then a picked group, then
// the whole model. For example, with 200 records and a group of 50, the percent is 50 / 200 * 100
// = 25.
WifiListFilterModel::Summary WifiListFilterModel::summary(qsizetype records) const
{
    const qsizetype base = m_searchActive ? m_searchCount
        : m_filterCount > 0               ? m_filterCount
                                          : m_model->rowCount();
    return {records, base, records > 0 ? double(base) / double(records) * 100 : 0.0};
}

// The channel is matched through its shown text, so "6" matches channels 6, 36, 64 and 161.
bool WifiListFilterModel::matchesSearch(const WifiDetailResult &record, const QString &text)
{
    const WifiDetail &detail = *record.wifiDetail();
    return detail.ssid.contains(text, Qt::CaseInsensitive)
        || detail.vendor.contains(text, Qt::CaseInsensitive)
        || detail.bssid.contains(text, Qt::CaseInsensitive)
        || WifiListModel::text(record, WifiListModel::channelColumn)
               .contains(text, Qt::CaseInsensitive);
}

bool WifiListFilterModel::baseAccepts(const WifiDetailResult *record) const
{
    // While the search is active, only its set counts: an empty search set accepts nothing,
    // whereas an empty filter set accepts every record.
    if (m_searchActive)
        return m_search.contains(record);
    return m_filter.isEmpty() || m_filter.contains(record);
}

bool WifiListFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    const WifiDetailResult &record = *m_model->record(sourceRow);
    if (!baseAccepts(&record))
        return false;
    const WifiDetail &detail = *record.wifiDetail();
    // A record whose band text is neither value passes only when the band choice is all.
    if ((m_bandType == BandType::lowBand && detail.strBand != kLowBand)
        || (m_bandType == BandType::highBand && detail.strBand != kHighBand))
        return false;
    if (m_securityType == SecurityType::all)
        return true;
    // Choosing "open" keeps the records isOpen accepts, and choosing "secure" keeps all the
    // others.
    return WifiListModel::isOpen(detail) == (m_securityType == SecurityType::open);
}

void WifiListFilterModel::sort(int column, Qt::SortOrder order)
{
    // Marking the keys stale makes the first lessThan rebuild them even when the column is the
    // same, so values changed since the last sort are picked up.
    m_keysStale = true;
    QSortFilterProxyModel::sort(column, order);
}

void WifiListFilterModel::prepareKeys() const
{
    const int column = sortColumn();
    const auto rows = size_t(m_model->rowCount());
    // A new column invalidates both caches, because their keys belong to the old column.
    if (column != m_keysColumn) {
        m_numberKeys.clear();
        m_textKeys.clear();
        m_keysColumn = column;
        m_keysStale = true;
    }
    m_keysAreNumbers = isNumberColumn(column);
    if (m_keysAreNumbers) {
        // Cheap enough to make anew for every row.
        m_numberKeys.resize(rows);
        for (size_t row = 0; row < rows; ++row)
            m_numberKeys[row] = *numberKey(*m_model->record(int(row)), column);
    } else {
        // The model only appends and never removes rows, so row i is always the same record. Text
        // keys already made therefore stay valid, and only rows beyond the cache get new keys,
        // unless the column's values change over time.
        if (changesOverTime(column))
            m_textKeys.clear();
        for (size_t row = m_textKeys.size(); row < rows; ++row) {
            const WifiDetailResult &record = *m_model->record(int(row));
            // text() returns nothing for the colour column, so that column sorts by its hex string
            // instead.
            m_textKeys.push_back(m_collator.sortKey(column == WifiListModel::colorColumn
                                                        ? record.colorHexStr()
                                                        : WifiListModel::text(record, column)));
        }
    }
    m_keysStale = false;
}

bool WifiListFilterModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const auto l = size_t(left.row());
    const auto r = size_t(right.row());
    const size_t needed = std::max(l, r) + 1;
    // Keys are rebuilt when they are stale, when the column has changed, or when neither vector
    // reaches both rows, which happens after rows were added.
    if (m_keysStale || sortColumn() != m_keysColumn
        || (m_numberKeys.size() < needed && m_textKeys.size() < needed))
        prepareKeys();
    if (m_keysAreNumbers) {
        const double a = m_numberKeys[l];
        const double b = m_numberKeys[r];
        // Unknown values go last in both orders; to sort descending the proxy asks with the
        // operands swapped.
        if (std::isnan(a) || std::isnan(b))
            return sortOrder() == Qt::AscendingOrder ? std::isnan(b) && !std::isnan(a)
                                                     : std::isnan(a) && !std::isnan(b);
        return a < b;
    }
    // Collation keys compare in the same order that m_collator would give for the texts
    // themselves.
    return m_textKeys[l].compare(m_textKeys[r]) < 0;
}

} // namespace Linkpace
