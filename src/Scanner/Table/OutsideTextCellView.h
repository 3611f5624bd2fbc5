// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

namespace Linkpace {

// A text cell whose text came from outside (a vendor, a country code): shown as displayText(),
// plain, never interpreted.
class OutsideTextCellView : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant &value, const QLocale &locale) const override;
};

} // namespace Linkpace
