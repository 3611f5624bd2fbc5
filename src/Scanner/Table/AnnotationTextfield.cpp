// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnnotationTextfield.h"

namespace Linkpace {

AnnotationTextfield::AnnotationTextfield(QWidget *parent) : QLineEdit(parent)
{
    setObjectName(QStringLiteral("annotationsTextfield"));
}

// The base handler runs first, so the field already has the focus when listeners hear
// annotationTextfieldDidBeginEditing.
void AnnotationTextfield::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    Q_EMIT annotationTextfieldDidBeginEditing();
}

} // namespace Linkpace
