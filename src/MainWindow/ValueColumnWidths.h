// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>

class QLabel;
class QString;
class QWidget;

namespace Linkpace {

// A value's column keeps the layout's least width for the usual font, and widens to the value in
// the font in use (a theme's larger one), so no value is cut.
class ValueColumnWidths
{
public:
    // The least widths the layout gave the labels under `root`.
    void remember(const QWidget *root);
    void setText(QLabel *value, const QString &text) const;
    // After a change of font.
    void widenAll() const;

private:
    void widenToItsText(QLabel *value) const;

    QHash<QLabel *, int> m_layoutMinimumWidths;
};

} // namespace Linkpace
