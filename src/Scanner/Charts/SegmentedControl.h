// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QButtonGroup;

namespace Linkpace {

// A row of exclusive, checkable segments; at most one is selected, and one is once there are any
// until setSelectedSegment() is given a number that names none.
class SegmentedControl final : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int segmentCount READ segmentCount WRITE setSegmentCount)

public:
    explicit SegmentedControl(QWidget *parent = nullptr);

    int segmentCount() const;
    void setSegmentCount(int count);
    void setLabel(const QString &label, int segment);
    int selectedSegment() const;
    void setSelectedSegment(int segment);

Q_SIGNALS:
    // The user clicked a segment.
    void activated();

private:
    QButtonGroup *m_group;
};

} // namespace Linkpace
