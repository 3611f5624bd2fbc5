// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace Linkpace {

// Tells a window that asks before it closes whether the application is quitting. Qt 6 asks every
// window to close when the application quits (a menu, the session, a signal), and a close that is
// ignored cancels the quit: such a window lets a quit through without asking. The answer lasts for
// the event-loop turn of the quit, so a quit refused by another window leaves things as they were.
class QuitWatch final : public QObject
{
    Q_OBJECT

public:
    explicit QuitWatch(QObject *parent = nullptr);

    bool isQuitting() const { return m_quitting; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_quitting = false;
};

} // namespace Linkpace
