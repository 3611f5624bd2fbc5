// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Widgets/CustomXibView.h"

#include <QWidget>

class QLabel;

namespace Linkpace {

// The small rounded label that floats beside a highlighted chart point, from its own layout.
class ChartValueLabelView final : public QWidget, public CustomXibView<ChartValueLabelView>
{
    Q_OBJECT

public:
    static constexpr int kWidth = 60;
    static constexpr int kHeight = 24;

    using QWidget::QWidget;

    QLabel *lblValue() const;
    QString value() const { return m_value; }
    // Sets the value and shows it.
    void setValue(const QString &value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_value;
};

} // namespace Linkpace
