// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AnnotationTextfieldDelegate.h"

#include <QLineEdit>
#include <QPointer>

namespace Linkpace {

// The editor of a network's note ("annotationsTextfield"): tells its responderDelegate when it
// takes the focus.
class AnnotationTextfield final : public QLineEdit
{
    Q_OBJECT

public:
    explicit AnnotationTextfield(QWidget *parent = nullptr);

    // Held weakly; T is a QObject and an AnnotationTextfieldDelegate.
    template<class T> void setResponderDelegate(T *delegate)
    {
        m_delegateObject = delegate;
        m_delegate = delegate;
    }

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    QPointer<QObject> m_delegateObject;
    AnnotationTextfieldDelegate *m_delegate = nullptr;
};

} // namespace Linkpace
