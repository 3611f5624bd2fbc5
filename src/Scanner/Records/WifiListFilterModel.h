// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WifiListModel.h"

#include <QCollator>
#include <QSet>
#include <QSortFilterProxyModel>

#include <vector>

namespace Linkpace {

// The rows the network table shows, over a WifiListModel: the base rows (the search's records
// while the search field holds text, else the sidebar's group when one is picked, else every
// record), narrowed by band and security; sorted by the clicked header, equal keys in the
// model's order. Filters and sort are applied when asked, not at every change of the model.
class WifiListFilterModel final : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    enum class BandType { all, lowBand, highBand };
    enum class SecurityType { all, open, secure };

    // The summary line's three numbers.
    struct Summary
    {
        qsizetype records = 0; // every record known
        qsizetype baseRows = 0; // before the band and security filters
        double percent = 0; // baseRows of records; 0 when there are none
        bool operator==(const Summary &) const = default;
    };

    explicit WifiListFilterModel(WifiListModel *model, QObject *parent = nullptr);

    WifiListModel *listModel() const { return m_model; }

    void setBandType(BandType type) { m_bandType = type; }
    BandType bandType() const { return m_bandType; }
    void setSecurityType(SecurityType type) { m_securityType = type; }
    SecurityType securityType() const { return m_securityType; }
    // The search field holds text: the search's records are the base rows.
    void setSearchActive(bool active) { m_searchActive = active; }
    void setSearchDetails(const WifiDetailResultList &records);
    void setFilterDetails(const WifiDetailResultList &records);

    // Filters anew from the settings above; the rows kept stay in their order. Rows that come
    // and go are told range by range, so selection and editors stay on their records.
    void refilter() { invalidateFilter(); }
    // Sorts anew by the current sort column from the model's current values.
    void resort();

    const std::shared_ptr<WifiDetailResult> &recordAt(int proxyRow) const;
    // The shown records in display order.
    WifiDetailResultList shownRecords() const;
    Summary summary(qsizetype records) const;

    // Case-folded containment of `text` in the SSID, vendor, BSSID or channel number.
    static bool matchesSearch(const WifiDetailResult &record, const QString &text);

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    // One key per model row for the sort column, made before a sort: numbers as numbers, texts
    // as collation keys (made once for the texts that never change).
    void prepareKeys() const;
    bool baseAccepts(const WifiDetailResult *record) const;

    WifiListModel *m_model;
    BandType m_bandType = BandType::all;
    SecurityType m_securityType = SecurityType::all;
    bool m_searchActive = false;
    QSet<const WifiDetailResult *> m_search;
    qsizetype m_searchCount = 0;
    QSet<const WifiDetailResult *> m_filter;
    qsizetype m_filterCount = 0;

    QCollator m_collator;
    mutable int m_keysColumn = -1;
    mutable bool m_keysStale = true;
    mutable bool m_keysAreNumbers = false;
    mutable std::vector<double> m_numberKeys;
    mutable std::vector<QCollatorSortKey> m_textKeys;
};

} // namespace Linkpace
