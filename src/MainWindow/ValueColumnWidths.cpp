// SPDX-License-Identifier: GPL-3.0-or-later
#include "ValueColumnWidths.h"

#include <QLabel>

#include <algorithm>

namespace Linkpace {

// Only labels that the layout gave a positive minimum width are tracked. Other labels are never
// widened by this class.
void ValueColumnWidths::remember(const QWidget *root)
{
    for (QLabel *value : root->findChildren<QLabel *>()) {
        if (value->minimumWidth() > 0)
            m_layoutMinimumWidths.insert(value, value->minimumWidth());
    }
}

void ValueColumnWidths::setText(QLabel *value, const QString &text) const
{
    value->setText(text);
    widenToItsText(value);
}

void ValueColumnWidths::widenAll() const
{
    for (auto value = m_layoutMinimumWidths.keyBegin(); value != m_layoutMinimumWidths.keyEnd();
         ++value)
        widenToItsText(*value);
}

void ValueColumnWidths::widenToItsText(QLabel *value) const
{
    const auto least = m_layoutMinimumWidths.constFind(value);
    // The width never drops below the layout's value. For example, a layout width of 80 with text
    // needing 95 gives 95, and text needing 60 keeps 80.
    if (least != m_layoutMinimumWidths.cend())
        value->setMinimumWidth(std::max(*least, value->minimumSizeHint().width()));
}

} // namespace Linkpace
