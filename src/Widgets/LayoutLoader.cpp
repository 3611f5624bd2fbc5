// SPDX-License-Identifier: GPL-3.0-or-later
#include "LayoutLoader.h"

#include "CircleButton.h"
#include "CircleView.h"
#include "ElidedLabel.h"
#include "Localizable.h"
#include "OutsideTextButton.h"
#include "SecondaryLabel.h"
#include "SpinningProgressIndicator.h"

#include <QFile>
#include <QtDesigner/QFormBuilder>
#include <QWidget>

namespace Linkpace {

namespace {

// QFormBuilder rather than QUiLoader: QUiLoader loads every Qt Designer plugin installed on the
// machine when it is made (Qt Quick's among them, tens of milliseconds at start), and our layouts
// use none of them.
class Loader final : public QFormBuilder
{
public:
    // Keeps a reference to the hash, not a copy: a Loader must not outlive its LayoutLoader, and
    // load() keeps it on the stack for that reason.
    explicit Loader(const QHash<QString, LayoutLoader::Factory> &factories) : m_factories(factories)
    { }

    // Called for each widget that the .ui file names. A registered class goes to its factory; any
    // other name goes to QFormBuilder's own Qt classes.
    QWidget *createWidget(const QString &className, QWidget *parent, const QString &name) override
    {
        const auto factory = m_factories.constFind(className);
        if (factory == m_factories.cend())
            return QFormBuilder::createWidget(className, parent, name);
        QWidget *widget = (*factory)(parent);
        // A factory is given only the parent, so the layout's name is set here; findChild() on
        // outlets depends on it.
        widget->setObjectName(name);
        return widget;
    }

private:
    const QHash<QString, LayoutLoader::Factory> &m_factories;
};

} // namespace

namespace {
template<typename Widget> QWidget *make(QWidget *parent)
{
    return new Widget(parent);
}
} // namespace

LayoutLoader::LayoutLoader()
{
    // The built-in classes come first; a later registerClass with the same name replaces the
    // entry, because QHash::insert overwrites.
    registerClass(QStringLiteral("SpinningProgressIndicator"), make<SpinningProgressIndicator>);
    registerClass(QStringLiteral("CircleView"), make<CircleView>);
    registerClass(QStringLiteral("CircleButton"), make<CircleButton>);
    registerClass(QStringLiteral("ElidedLabel"), make<ElidedLabel>);
    registerClass(QStringLiteral("SecondaryLabel"), make<SecondaryLabel>);
    registerClass(QStringLiteral("OutsideTextButton"), make<OutsideTextButton>);
}

void LayoutLoader::registerClass(const QString &className, Factory factory)
{
    m_factories.insert(className, std::move(factory));
}

QWidget *LayoutLoader::load(const QString &name, QWidget *parent) const
{
    // Read from the program's resources: the name "ADBannerView" opens
    // ":/layouts/ADBannerView.ui".
    QFile file(QStringLiteral(":/layouts/%1.ui").arg(name));
    // A missing layout returns nullptr before any widget is built.
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    Loader loader(m_factories);
    QWidget *root = loader.load(&file, parent);
    // Captions are applied only to a tree that was built, because load() returns nullptr for a
    // broken file.
    if (root)
        Localizable::apply(root);
    return root;
}

} // namespace Linkpace
