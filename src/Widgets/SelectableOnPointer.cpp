// SPDX-License-Identifier: GPL-3.0-or-later
#include "SelectableOnPointer.h"

#include <QEvent>
#include <QLabel>

namespace Linkpace {

namespace {

class SelectableOnEnter final : public QObject
{
public:
    explicit SelectableOnEnter(QLabel *label) : QObject(label) { label->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A press can come without an enter (a grab released over the label).
        if (event->type() == QEvent::Enter || event->type() == QEvent::MouseButtonPress) {
            static_cast<QLabel *>(watched)->setTextInteractionFlags(Qt::TextSelectableByMouse);
            deleteLater();
        }
        return false;
    }
};

} // namespace

void selectableOnPointer(std::initializer_list<QLabel *> labels)
{
    for (QLabel *label : labels)
        new SelectableOnEnter(label);
}

} // namespace Linkpace
