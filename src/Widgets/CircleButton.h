// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>

namespace Linkpace {

// A plain push button under its own class name, so layouts can name it ("CircleButton").
class CircleButton final : public QPushButton
{
    Q_OBJECT

public:
    using QPushButton::QPushButton;
};

} // namespace Linkpace
