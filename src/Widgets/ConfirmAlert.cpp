// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConfirmAlert.h"

#include "Basics/LocalizedText.h"

#include <QPushButton>

namespace Linkpace {

ConfirmAlert::ConfirmAlert(const QString &message, const QString &informativeText, bool okFirst,
                           CancelKeys cancelKeys, QWidget *parent)
    : QMessageBox(parent), m_okFirst(okFirst)
{
    setIcon(QMessageBox::Warning);
    // Callers pass texts that may carry outside names; never let them turn into markup.
    setTextFormat(Qt::PlainText);
    setText(message);
    setInformativeText(informativeText);

    // One role for both keeps the order of adding on every desktop's button layout.
    const auto add = [this](const char *key) {
        return addButton(Localizable::text(QString::fromLatin1(key)), QMessageBox::ActionRole);
    };
    if (okFirst) {
        m_ok = add("OK");
        m_cancel = add("Cancel");
    } else {
        m_cancel = add("Cancel");
        m_ok = add("OK");
    }
    // Return belongs to the first button, Escape to Cancel, unless Cancel's keys are cleared.
    QPushButton *first = orderedButtons().constFirst();
    const bool firstKeepsReturn = first == m_ok || cancelKeys == CancelKeys::Default;
    for (QPushButton *button : orderedButtons())
        button->setAutoDefault(button == first && firstKeepsReturn);
    if (firstKeepsReturn)
        setDefaultButton(first);
    if (cancelKeys == CancelKeys::Default)
        setEscapeButton(m_cancel);
}

QList<QPushButton *> ConfirmAlert::orderedButtons() const
{
    return m_okFirst ? QList<QPushButton *> {m_ok, m_cancel}
                     : QList<QPushButton *> {m_cancel, m_ok};
}

ConfirmAlert::Response ConfirmAlert::response() const
{
    const qsizetype index = orderedButtons().indexOf(clickedButton());
    return index < 0 ? NoButton : Response(FirstButton + index);
}

ConfirmAlert *makeConfirmAlert(const QString &message, const QString &informativeText, bool okFirst,
                               QWidget *parent)
{
    return new ConfirmAlert(
        message, informativeText, okFirst,
        okFirst ? ConfirmAlert::CancelKeys::Default : ConfirmAlert::CancelKeys::Cleared, parent);
}

bool runConfirmAlert(const QString &message, const QString &informativeText, bool okFirst,
                     QWidget *parent)
{
    ConfirmAlert alert(message, informativeText, okFirst, ConfirmAlert::CancelKeys::Default,
                       parent);
    alert.exec();
    // Only a click on OK confirms; an alert closed some other way does not.
    return alert.clickedButton() == alert.okButton();
}

} // namespace Linkpace
