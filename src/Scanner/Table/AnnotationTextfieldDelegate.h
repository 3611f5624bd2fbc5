// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Linkpace {

// Told when a note's field takes the keyboard focus.
class AnnotationTextfieldDelegate
{
public:
    virtual ~AnnotationTextfieldDelegate() = default;
    virtual void annotationTextfieldDidBeginEditing() = 0;
};

} // namespace Linkpace
