// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

namespace Linkpace {

// A caption of lesser weight (a unit under a value): drawn in the muted text colour of the
// palette in use, which still reads, rather than greyed out like a disabled control. Plain text.
class SecondaryLabel final : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace Linkpace
