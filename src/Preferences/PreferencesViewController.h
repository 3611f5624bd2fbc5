// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Scanner/Table/WifiColumnsModel.h"

#include <QWidget>

#include <memory>

class QLabel;
class QTableView;

namespace Ui {
class PreferencesViewController;
}

namespace Linkpace {

// The Preferences window's Columns pane: a check box and a title per column setting, and the
// selected row's description under the table.
class PreferencesViewController final : public QWidget
{
    Q_OBJECT

public:
    explicit PreferencesViewController(UserDefaults &defaults, QWidget *parent = nullptr);
    ~PreferencesViewController() override;

    QTableView *contentTableView() const;
    QLabel *optionDescriptionLabel() const;
    const QList<WifiDetailItem> &wifiDetails() const { return m_model->wifiDetails(); }

private:
    void viewDidLoad(UserDefaults &defaults);
    void tableViewSelectionDidChange();

    std::unique_ptr<Ui::PreferencesViewController> m_ui;
    WifiColumnsModel *m_model = nullptr;
};

} // namespace Linkpace
