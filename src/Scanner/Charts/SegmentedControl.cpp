// SPDX-License-Identifier: GPL-3.0-or-later
#include "SegmentedControl.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

namespace Linkpace {

SegmentedControl::SegmentedControl(QWidget *parent)
    : QWidget(parent), m_group(new QButtonGroup(this))
{
    // Segments sit edge to edge, with no margins and no spacing, so the row reads as one control.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_group->setExclusive(true);
    // Only a user's click emits activated(): setSelectedSegment() checks buttons with
    // setChecked(), which does not emit idClicked.
    connect(m_group, &QButtonGroup::idClicked, this, &SegmentedControl::activated);
}

int SegmentedControl::segmentCount() const
{
    return int(m_group->buttons().size());
}

void SegmentedControl::setSegmentCount(int count)
{
    // Segments are removed from the end, so the ids that remain are still 0 to count-1. Deleting a
    // button also takes it out of the group and out of the layout.
    while (segmentCount() > count)
        delete m_group->button(segmentCount() - 1);
    while (segmentCount() < count) {
        auto *segment = new QToolButton(this);
        segment->setCheckable(true);
        // The id and name come from the count before the add: growing from 2 to 3 segments adds id
        // 2, named segment2.
        segment->setObjectName(QStringLiteral("segment%1").arg(segmentCount()));
        m_group->addButton(segment, segmentCount());
        layout()->addWidget(segment);
    }
    // If the checked segment was deleted, checkedId() is -1, so segment 0 is selected. This keeps
    // one segment selected whenever there are any.
    if (count > 0 && selectedSegment() < 0)
        setSelectedSegment(0);
}

void SegmentedControl::setLabel(const QString &label, int segment)
{
    if (QAbstractButton *button = m_group->button(segment))
        button->setText(label);
}

int SegmentedControl::selectedSegment() const
{
    return m_group->checkedId();
}

// An id that names no segment, such as -1, clears the selection instead.
void SegmentedControl::setSelectedSegment(int segment)
{
    if (QAbstractButton *button = m_group->button(segment)) {
        button->setChecked(true);
    } else if (QAbstractButton *selected = m_group->checkedButton()) {
        // An exclusive group keeps one button on: it lets go while this one goes off.
        m_group->setExclusive(false);
        selected->setChecked(false);
        m_group->setExclusive(true);
    }
}

} // namespace Linkpace
