// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Scanner/Records/FilterListItem.h"
#include "Scanner/Records/FilterListOutlineModel.h"

#include <QWidget>

#include <functional>

class QItemSelection;
class QTreeView;

namespace Linkpace {

// The scanner window's grouping sidebar: the records grouped five ways (network name, PHY modes,
// channel width, security, vendor) in an outline of group headers and their values. Clicking a
// header folds or unfolds it; clicking a value chooses it and says so (filterListDidSelect),
// which narrows the table. After each batch the records are regrouped off the main thread and the
// outline is brought up to date with its unfolded groups and its choice kept.
class WifiFilterListViewController final : public QWidget
{
    Q_OBJECT

public:
    // Runs a regrouping's work on some thread; by default the shared pool.
    using Executor = std::function<void(std::function<void()> work)>;

    // Makes the five groups, empty until the first regrouping.
    explicit WifiFilterListViewController(QWidget *parent = nullptr);
    ~WifiFilterListViewController() override;

    QTreeView *outlineView() const { return m_outlineView; }

    const QList<std::shared_ptr<WifiFilterListModel>> &lists() const { return m_outline->lists(); }
    std::shared_ptr<WifiFilterListModel> networkNameListModel() const;
    std::shared_ptr<WifiFilterListModel> modeListModel() const;
    std::shared_ptr<WifiFilterListModel> channelWidthListModel() const;
    std::shared_ptr<WifiFilterListModel> securityListModel() const;
    std::shared_ptr<WifiFilterListModel> vendorListModel() const;

    // The chosen value as it was when chosen, and its group; both null when nothing is chosen.
    const FilterListItemPtr &selectedItem() const { return m_selectedItem; }
    const std::shared_ptr<WifiFilterListModel> &selectModel() const { return m_selectModel; }

    // Regroups all records off the main thread, then shows the groups. Main thread. When
    // regroupings overlap, only a newer one than the groups shown is installed.
    void updateFilters(const WifiDetailResultList &records);

    void setRegroupExecutor(Executor executor) { m_regroupExecutor = std::move(executor); }

Q_SIGNALS:
    // Each change of the choice: the chosen value, or nullptr when nothing is chosen any more.
    void filterListDidSelect(const Linkpace::FilterListItemPtr &item);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void clearChoice();

    void install(quint64 generation, const FilterListGroups &groups);
    // A press on a row: a header folds or unfolds and is never selected (false); a value becomes
    // the choice, told before the outline selects it (true).
    bool shouldSelectItem(const QModelIndex &index);
    void didCollapse(const QModelIndex &group);
    void selectionDidChange(const QItemSelection &selected);

    FilterListOutlineModel *m_outline = nullptr;
    QTreeView *m_outlineView = nullptr;
    std::shared_ptr<WifiFilterListModel> m_selectModel;
    FilterListItemPtr m_selectedItem;
    Executor m_regroupExecutor;
    quint64 m_regroupsStarted = 0;
    quint64 m_installedRegroup = 0;
    bool m_restoringChoice = false; // the outline's selection is changed by the sidebar itself
};

} // namespace Linkpace
