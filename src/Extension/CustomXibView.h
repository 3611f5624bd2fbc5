#pragma once

#include "LayoutLoader.h"

#include <QWidget>

namespace Linkpace {

// Fills `parent` with `view`, edge to edge, through a margin-less layout (made when the parent has
// none), so the view follows every resize of its parent.
void pinViewTo(QWidget *view, QWidget *parent);

// A view that comes from a layout of its own, named after its class ("ADBannerView" for
// Linkpace::ADBannerView), whose root widget is of that class.
//
//     class ADBannerView : public QWidget, public CustomXibView<ADBannerView> { ... };
template<typename View> class CustomXibView
{
public:
    // A new view from its layout; nullptr when the layout does not load or its root is of another
    // class.
    static View *loadFromNib(QWidget *parent = nullptr)
    {
        const QString name = plainClassName();
        LayoutLoader loader;
        loader.registerClass(name, [](QWidget *owner) { return new View(owner); });
        QWidget *root = loader.load(name, parent);
        if (auto *view = qobject_cast<View *>(root))
            return view;
        delete root;
        return nullptr;
    }

    void addAndPinTo(QWidget *parent) { pinViewTo(self(), parent); }

    // Without a parent there is nothing to pin to.
    void pinToSuperview()
    {
        if (QWidget *parent = self()->parentWidget())
            pinViewTo(self(), parent);
    }

private:
    View *self() { return static_cast<View *>(this); }

    static QString plainClassName()
    {
        const QString name = QString::fromLatin1(View::staticMetaObject.className());
        return name.mid(name.lastIndexOf(u':') + 1);
    }
};

} // namespace Linkpace
