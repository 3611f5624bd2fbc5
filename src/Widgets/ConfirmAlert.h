// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMessageBox>

namespace Linkpace {

// A warning alert with the captions "OK" and "Cancel", its buttons in the order they were added.
// By default the first button answers Return and the Cancel button answers Escape.
class ConfirmAlert final : public QMessageBox
{
    Q_OBJECT

public:
    enum Response { NoButton = 0, FirstButton = 1000, SecondButton = 1001 };
    // Whether Cancel keeps its keys or answers no key at all (neither Return nor Escape).
    enum class CancelKeys { Default, Cleared };

    ConfirmAlert(const QString &message, const QString &informativeText, bool okFirst,
                 CancelKeys cancelKeys = CancelKeys::Default, QWidget *parent = nullptr);

    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    // The buttons in the order they were added.
    QList<QPushButton *> orderedButtons() const;
    // Which button, by its place, ended the alert.
    Response response() const;

private:
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    bool m_okFirst;
};

// The alert unshown, for the caller to open as a sheet. With okFirst false, Cancel comes first
// and answers no key, and OK answers SecondButton.
ConfirmAlert *makeConfirmAlert(const QString &message, const QString &informativeText, bool okFirst,
                               QWidget *parent = nullptr);

// Runs the alert modally with the default keys: true when the user chose OK.
bool runConfirmAlert(const QString &message, const QString &informativeText, bool okFirst,
                     QWidget *parent = nullptr);

} // namespace Linkpace
