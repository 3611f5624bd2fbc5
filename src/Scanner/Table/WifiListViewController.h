// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Scanner/Records/WifiListFilterModel.h"

#include <QWidget>

#include <memory>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QTableView;

namespace Ui {
class WifiListViewController;
}

namespace Linkpace {

class AnnotationCellView;
class UserDefaults;
class WifiClient;
struct WifiDetailItem;

// The network table: one row per scan record, a search field, five filter buttons (all, 2.4 GHz,
// 5 GHz, open, secure), a summary line and a note per network. The scanner window hands it the
// records after each merged batch (unless a note is being edited) and the sidebar's group; the
// table says which records are selected and shown (wifiListDidChange). Main thread only.
class WifiListViewController final : public QWidget
{
    Q_OBJECT

public:
    using BandType = WifiListFilterModel::BandType;
    using SecurityType = WifiListFilterModel::SecurityType;
    using Column = WifiListModel::Column;

    // What the table works with; the application's shared instances by default.
    struct Services
    {
        WifiDetailResultHandler *resultHandler = nullptr;
        WifiClient *client = nullptr; // the joined network, read on the first reload
        UserDefaults *defaults = nullptr; // the column settings, followed as they change

        static Services standard();
    };

    // The table from its form, without records or column settings until viewDidLoad.
    explicit WifiListViewController(QWidget *parent = nullptr);
    ~WifiListViewController() override;

    // The table made and loaded.
    static WifiListViewController *create(Services services, QWidget *parent = nullptr);
    // Takes the services: the column settings and their changes, the records' registry, the
    // joined network. Once, before the first records.
    void viewDidLoad(Services services);

    BandType bandType() const { return m_rows->bandType(); }
    SecurityType securityType() const { return m_rows->securityType(); }
    bool isEditing() const { return m_isEditing; }
    bool isFirstLoad() const { return m_isFirstLoad; }

    QLabel *displayLabel() const;
    QTableView *contentTableView() const;
    QAbstractButton *allTypeBtn() const;
    QAbstractButton *lowerBandBtn() const;
    QAbstractButton *higherBandBtn() const;
    QAbstractButton *openTypeBtn() const;
    QAbstractButton *secureTypeBtn() const;
    QLineEdit *filterSearchField() const;
    AnnotationCellView *annotationCellView() const { return m_annotationCell; }

    // Every record as last handed over; the table holds them in first-seen order.
    const WifiDetailResultList &wifiDetailResults() const { return m_model->records(); }
    void setWifiDetailResults(const WifiDetailResultList &records);
    const WifiDetailResultList &wifiFilterDetails() const { return m_wifiFilterDetails; }
    void setWifiFilterDetails(const WifiDetailResultList &records);
    const WifiDetailResultList &wifiSearchDetails() const { return m_wifiSearchDetails; }
    void setWifiSearchDetails(const WifiDetailResultList &records);
    // The rows shown, in display order.
    WifiDetailResultList dataSources() const { return m_rows->shownRecords(); }
    const WifiDetailResultList &selectSources() const { return m_selectSources; }
    WifiDetailResultHandler &resultHandler() const { return *m_services.resultHandler; }
    WifiListModel *listModel() const { return m_model; }
    WifiListFilterModel *rows() const { return m_rows; }

    // Case-folded containment of the search text in the SSID, vendor, BSSID or channel.
    bool matchesSearch(const WifiDetailResult &record) const;

    // The filter buttons; `on` is the button's state after the click.
    void allTypeBtnAction(bool on);
    void lowerBandBtnAction(bool on);
    void higherBandBtnAction(bool on);
    void openTypeBtnAction(bool on);
    void secureTypeBtnAction(bool on);

    // The column settings changed: every column is shown or hidden as they now say, at once.
    void wifiDetailResultColumnsChanged();
    // Sorts the rows anew and restores the user's selection (on the first reload: the joined
    // network's row). While a note is edited the rows keep their order.
    void reloadTable();
    // Stores an open note, refilters, reloads, tells the rows and writes the summary.
    void applyFilters();
    // A merged scan batch: every record handed over, the search run again over all of them, the
    // filters applied. While a note is edited nothing changes.
    void showMergedRecords(const WifiDetailResultList &all);

    // A note's field took the focus: the table holds still until editing ends.
    void annotationTextfieldDidBeginEditing();

Q_SIGNALS:
    // The selected records still shown, and every shown record in display order.
    void wifiListDidChange(const Linkpace::WifiDetailResultList &selected,
                           const Linkpace::WifiDetailResultList &shown);

private:
    void setupTable();
    void showColumns(const QList<WifiDetailItem> &items);
    void controlTextDidChange();
    void tableViewSelectionDidChange();
    void restoreSelection(bool scrollToFirst);
    void selectJoinedNetwork();
    void setFilterButtons(std::initializer_list<QAbstractButton *> off, QAbstractButton *on);

    std::unique_ptr<Ui::WifiListViewController> m_ui;
    Services m_services;
    bool m_isEditing = false;
    bool m_isFirstLoad = true;
    int m_rowsChanging = 0; // selection changes meanwhile are not the user's

    WifiListModel *m_model = nullptr;
    WifiListFilterModel *m_rows = nullptr;
    AnnotationCellView *m_annotationCell = nullptr;
    WifiDetailResultList m_wifiFilterDetails;
    WifiDetailResultList m_selectSources;
    WifiDetailResultList m_wifiSearchDetails;
};

} // namespace Linkpace
