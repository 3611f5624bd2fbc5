// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

namespace Linkpace {

// The editor of a network's note ("annotationsTextfield"): says when it takes the focus.
class AnnotationTextfield final : public QLineEdit
{
    Q_OBJECT

public:
    explicit AnnotationTextfield(QWidget *parent = nullptr);

Q_SIGNALS:
    void annotationTextfieldDidBeginEditing();

protected:
    void focusInEvent(QFocusEvent *event) override;
};

} // namespace Linkpace
