// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CustomXibView.h"

namespace Linkpace {

// A view made only from its own layout, named after its class.
template<typename View> class NibLoadable
{
public:
    // nullptr when the layout does not load or holds no view of the class.
    static View *createFromNib(QWidget *parent = nullptr) { return loadViewOfClass<View>(parent); }
};

} // namespace Linkpace
