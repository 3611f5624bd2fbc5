// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopKeys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace Linkpace {

namespace {

// Installed on `view` itself, so it sees only the key events that a widget inside did not accept
// and that therefore travel up to the view.
class ReturnPressesButtons final : public QObject
{
public:
    using QObject::QObject;

protected:
    // Sees the key once the focused button has passed it on to `view`.
    bool eventFilter(QObject *view, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // The keypad modifier is let through because keypad Enter carries it; any other modifier,
        // as with Ctrl+Return, leaves the key alone.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        // Focus on a check box, a radio button or a widget outside `view` lets the key go on its
        // usual way.
        auto *button = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
        if (!button
            || (!qobject_cast<QPushButton *>(button) && !qobject_cast<QToolButton *>(button))
            || !static_cast<QWidget *>(view)->isAncestorOf(button))
            return false;
        if (!key->isAutoRepeat()) // a held key presses once
            button->click();
        // An auto-repeat is swallowed too, so a held key neither presses again nor goes on past
        // the view.
        return true;
    }
};

class EscapeClears final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Installed only by clearOnEscape, so the watched object is always a line edit.
        auto *search = static_cast<QLineEdit *>(watched);
        // Accepting the ShortcutOverride makes Qt deliver Escape to the field as a KeyPress
        // instead of firing a window shortcut such as closeOnStandardKeys' action. When the field
        // is empty, false lets that shortcut close the window.
        if ((event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            || !static_cast<QKeyEvent *>(event)->matches(QKeySequence::Cancel)
            || search->text().isEmpty())
            return false;
        // Taken before the window's shortcut sees it, then done.
        event->accept();
        // Only the KeyPress clears the field, so one Escape empties it once.
        if (event->type() == QEvent::KeyPress)
            search->clear();
        return true;
    }
};

} // namespace

void closeOnStandardKeys(QWidget *window)
{
    // Parented to the window, the action lives as long as the window does, and its shortcuts work
    // while that window is active.
    auto *close = new QAction(window);
    // The two binding lists are joined, so Escape and the Close keys fire the same action.
    close->setShortcuts(QKeySequence::keyBindings(QKeySequence::Close)
                        + QKeySequence::keyBindings(QKeySequence::Cancel));
    // QWidget::close sends a close event, so the window's closeEvent can still refuse.
    QObject::connect(close, &QAction::triggered, window, &QWidget::close);
    window->addAction(close);
}

void clearOnEscape(QLineEdit *search)
{
    search->installEventFilter(new EscapeClears(search));
}

void pressButtonsOnReturn(QWidget *view)
{
    view->installEventFilter(new ReturnPressesButtons(view));
}

} // namespace Linkpace
