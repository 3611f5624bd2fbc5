// SPDX-License-Identifier: GPL-3.0-or-later
#include "Localizable.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>

namespace Linkpace::Localizable {

namespace {

// The tab widget whose page `widget` is, if any (pages live in the tab widget's inner stack).
QTabWidget *tabWidgetOfPage(QWidget *widget)
{
    // A QTabWidget keeps its pages in an inner QStackedWidget, so the grandparent is checked. A
    // page of a plain QStackedWidget gets nullptr and has its window title set instead.
    auto *stack = qobject_cast<QStackedWidget *>(widget->parentWidget());
    return stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
}

std::optional<QString> takeProperty(QObject *object, const char *name)
{
    const QVariant value = object->property(name);
    // An unset dynamic property reads as an invalid QVariant, so the control is left untouched.
    if (!value.isValid())
        return std::nullopt;
    // Setting an invalid QVariant removes the dynamic property, so a second apply() on the same
    // tree does not overwrite captions set since.
    object->setProperty(name, QVariant());
    return value.toString();
}

} // namespace

void setLocKey(QObject *control, const std::optional<QString> &key)
{
    const QString caption = text(key);
    // QLineEdit, the buttons and QMenu are all widgets too, so they are tested before the general
    // QWidget branch that sets the window title.
    if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(caption);
    else if (auto *lineEdit = qobject_cast<QLineEdit *>(control))
        lineEdit->setText(caption);
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setText(caption);
    else if (auto *action = qobject_cast<QAction *>(control))
        action->setText(caption);
    else if (auto *menu = qobject_cast<QMenu *>(control))
        menu->setTitle(caption);
    else if (auto *widget = qobject_cast<QWidget *>(control)) {
        if (QTabWidget *tabs = tabWidgetOfPage(widget))
            tabs->setTabText(tabs->indexOf(widget), caption);
        else
            widget->setWindowTitle(caption);
    }
}

void setPlaceholaderLocKey(QObject *control, const std::optional<QString> &key)
{
    if (auto *lineEdit = qobject_cast<QLineEdit *>(control))
        lineEdit->setPlaceholderText(text(key));
}

void apply(QObject *root)
{
    // findChildren searches recursively, so actions and menus owned by any widget below `root` are
    // reached as well.
    QList<QObject *> objects = root->findChildren<QObject *>();
    // `root` is not among its own children, so it is added at the front.
    objects.prepend(root);
    for (QObject *object : std::as_const(objects)) {
        // The two properties are handled independently, so a line edit may carry both a caption
        // and a placeholder.
        if (auto key = takeProperty(object, kLocKey))
            setLocKey(object, key);
        if (auto key = takeProperty(object, kPlaceholderLocKey))
            setPlaceholaderLocKey(object, key);
    }
}

} // namespace Linkpace::Localizable
