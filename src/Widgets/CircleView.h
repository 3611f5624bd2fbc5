// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace Linkpace {

// A plain view that carries a progress figure for its layout to use ("Progress", 0 when made);
// it draws nothing of its own. Layouts name it "CircleView".
class CircleView final : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double Progress READ progress WRITE setProgress)

public:
    using QWidget::QWidget;

    double progress() const { return m_progress; }
    void setProgress(double progress) { m_progress = progress; }

private:
    double m_progress = 0;
};

} // namespace Linkpace
