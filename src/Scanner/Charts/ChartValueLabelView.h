// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <memory>

class QLabel;

namespace Ui {
class ChartValueLabelView;
}

namespace Linkpace {

// The small rounded label that floats beside a highlighted chart point, from its own form.
class ChartValueLabelView final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 60;
    static constexpr int kHeight = 24;

    explicit ChartValueLabelView(QWidget *parent = nullptr);
    ~ChartValueLabelView() override;

    QLabel *lblValue() const;
    QString value() const { return m_value; }
    // Sets the value and shows it.
    void setValue(const QString &value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<Ui::ChartValueLabelView> m_ui;
    QString m_value;
};

} // namespace Linkpace
