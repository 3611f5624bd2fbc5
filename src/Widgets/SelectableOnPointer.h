// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <initializer_list>

class QLabel;

namespace Linkpace {

// Lets each label's text be selected with the mouse from the moment the pointer first reaches
// it. A selectable label lays its text out as a rich-text document; made so up front, the main
// window's few dozen labels doubled the work of its first showing.
void selectableOnPointer(std::initializer_list<QLabel *> labels);

} // namespace Linkpace
