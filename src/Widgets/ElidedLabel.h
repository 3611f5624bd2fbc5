// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

namespace Linkpace {

// A one-line label that ends in "…" where its text does not fit, rather than cutting a word off;
// while cut, its tooltip shows the whole text. text() stays whole; the text is drawn (and shown in
// the tooltip) as plain text. Its line sits on the baseline of the font in use, and its height is
// that font's, even where a fallback font draws the invisible marks of outside text.
class ElidedLabel final : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

    // The text as drawn at the present width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRect textArea() const;
};

} // namespace Linkpace
