#pragma once

#include <QWidget>

class QButtonGroup;

namespace Linkpace {

// A row of exclusive, checkable segments; exactly one is selected once there are any.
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
