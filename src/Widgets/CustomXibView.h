// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LayoutLoader.h"

#include <QWidget>

#include <functional>

namespace Linkpace {

// Fills `parent` with `view`, edge to edge, through a margin-less layout (made when the parent has
// none), so the view follows every resize of its parent.
void pinViewTo(QWidget *view, QWidget *parent);

// A new `View` from the layout named after its class ("ADBannerView" for Linkpace::ADBannerView);
// nullptr when the layout does not load or its root is of another class. The root is made by
// `make` when given (a view that takes more than its parent), else by View(parent). A view with a
// public awakeFromNib() has it called once the whole layout stands, its outlets included.
template<typename View>
View *loadViewOfClass(QWidget *parent = nullptr, std::function<View *(QWidget *)> make = {})
{
    QString name = QString::fromLatin1(View::staticMetaObject.className());
    name = name.mid(name.lastIndexOf(u':') + 1); // without the namespace
    LayoutLoader loader;
    loader.registerClass(name, [&make](QWidget *owner) -> QWidget * {
        return make ? make(owner) : new View(owner);
    });
    QWidget *root = loader.load(name, parent);
    if (auto *view = qobject_cast<View *>(root)) {
        if constexpr (requires { view->awakeFromNib(); })
            view->awakeFromNib();
        return view;
    }
    delete root;
    return nullptr;
}

// A view that comes from a layout of its own (see loadViewOfClass) and pins itself to a parent.
//
//     class ADBannerView : public QWidget, public CustomXibView<ADBannerView> { ... };
template<typename View> class CustomXibView
{
public:
    static View *loadFromNib(QWidget *parent = nullptr) { return loadViewOfClass<View>(parent); }

    void addAndPinTo(QWidget *parent) { pinViewTo(self(), parent); }

    // Without a parent there is nothing to pin to.
    void pinToSuperview()
    {
        if (QWidget *parent = self()->parentWidget())
            pinViewTo(self(), parent);
    }

private:
    View *self() { return static_cast<View *>(this); }
};

} // namespace Linkpace
