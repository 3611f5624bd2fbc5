#pragma once

#include <QLabel>

namespace Linkpace {

// A one-line label that ends in "…" where its text does not fit, rather than cutting a word off.
// text() stays whole; the text is drawn as plain text.
class ElidedLabel final : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace Linkpace
