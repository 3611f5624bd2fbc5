// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Widgets/LayoutLoader.h"

#include <initializer_list>

namespace Linkpace {

// The chart pane's layouts name the chart kit's views, the segmented control and the three
// pages; each page comes from a layout of its own.
void registerChartViews(LayoutLoader &loader);

// Whether `root` holds a widget of each name; when one is missing, a console line names it.
bool hasOutlets(const QWidget *root, const QString &layout,
                std::initializer_list<const char *> outlets);

// A `View` (a class of this folder) from the layout of its class name, with the chart views
// known; nullptr when the layout does not load or its root is another class.
template<typename View> View *loadChartView(QWidget *parent)
{
    QString name = QString::fromLatin1(View::staticMetaObject.className());
    name = name.mid(name.lastIndexOf(u':') + 1);
    LayoutLoader loader;
    registerChartViews(loader);
    // The root itself is made plain; only the views inside it are loaded from their layouts.
    loader.registerClass(name, [](QWidget *owner) { return new View(owner); });
    QWidget *root = loader.load(name, parent);
    if (auto *view = qobject_cast<View *>(root))
        return view;
    delete root;
    return nullptr;
}

} // namespace Linkpace
