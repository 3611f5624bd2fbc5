// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Scanner/Table/WifiColumnsModel.h"

#include "Widgets/NibLoadable.h"

#include <QWidget>

class QLabel;
class QTableView;

namespace Linkpace {

// The Preferences window's Columns pane: a check box and a title per column setting, and the
// selected row's description under the table.
class PreferencesViewController final : public QWidget,
                                        public NibLoadable<PreferencesViewController>
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    // The pane from its layout; nullptr (and a console line) when the layout does not load or
    // lacks an outlet.
    static PreferencesViewController *create(UserDefaults &defaults, NotificationCenter &center,
                                             QWidget *parent = nullptr);

    QTableView *contentTableView() const { return m_contentTableView; }
    QLabel *optionDescriptionLabel() const { return m_optionDescriptionLabel; }
    const QList<WifiDetailItem> &wifiDetails() const { return m_model->wifiDetails(); }

private:
    void viewDidLoad(UserDefaults &defaults, NotificationCenter &center);
    void tableViewSelectionDidChange();

    QTableView *m_contentTableView = nullptr;
    QLabel *m_optionDescriptionLabel = nullptr;
    WifiColumnsModel *m_model = nullptr;
};

} // namespace Linkpace
