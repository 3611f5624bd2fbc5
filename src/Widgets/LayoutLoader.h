// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>

#include <functional>

class QWidget;

namespace Linkpace {

// Builds widgets from the layouts (Qt Designer .ui files) that the program carries under
// ":/layouts/<name>.ui", with every caption of the layout applied (see Localizable). Widgets keep
// their layout names as object names, so code finds its outlets with findChild(). Every loader
// knows the shared drawing widgets (SpinningProgressIndicator, CircleView, CircleButton).
class LayoutLoader
{
public:
    using Factory = std::function<QWidget *(QWidget *parent)>;

    LayoutLoader();

    // Widgets of one of our own classes named in a layout are made by `factory`.
    void registerClass(const QString &className, Factory factory);

    // The layout's root widget, owned by `parent`; nullptr when the layout is missing or broken.
    QWidget *load(const QString &name, QWidget *parent = nullptr) const;

private:
    QHash<QString, Factory> m_factories;
};

} // namespace Linkpace
