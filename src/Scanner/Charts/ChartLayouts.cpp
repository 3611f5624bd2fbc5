// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartLayouts.h"

#include "Charts/BarChartView.h"
#include "Charts/LineChartView.h"
#include "NetworkDetailView.h"
#include "SegmentedControl.h"
#include "SignalChartView.h"
#include "SpectrumView.h"

#include "Platform/Console.h"

namespace Linkpace {

namespace {

// Wraps a page class whose `create` may fail in a loader factory that builds the page under the
// given parent.
template<typename Page> LayoutLoader::Factory pageFactory()
{
    return [](QWidget *parent) -> QWidget * {
        // A page that does not load leaves a plain widget, which the pane reports as missing.
        if (Page *page = Page::create(parent))
            return page;
        // The factory therefore never returns null, even when `Page::create` does.
        return new QWidget(parent);
    };
}

} // namespace

// Maps class names in the chart pane's layouts to factories. The line chart, bar chart and
// segmented control are built directly. The three pages go through `pageFactory`, so a page that
// fails to build still yields a widget.
void registerChartViews(LayoutLoader &loader)
{
    loader.registerClass(QStringLiteral("LineChartView"),
                         [](QWidget *parent) { return new LineChartView(parent); });
    loader.registerClass(QStringLiteral("BarChartView"),
                         [](QWidget *parent) { return new BarChartView(parent); });
    loader.registerClass(QStringLiteral("SegmentedControl"),
                         [](QWidget *parent) { return new SegmentedControl(parent); });
    loader.registerClass(QStringLiteral("NetworkDetailView"), pageFactory<NetworkDetailView>());
    loader.registerClass(QStringLiteral("SignalChartView"), pageFactory<SignalChartView>());
    loader.registerClass(QStringLiteral("SpectrumView"), pageFactory<SpectrumView>());
}

// Names are matched against `objectName`, and `findChild` searches nested children as well. The
// loop stops at the first missing name, so a call prints at most one console line. An empty list
// returns true.
bool hasOutlets(const QWidget *root, const QString &layout,
                std::initializer_list<const char *> outlets)
{
    for (const char *outlet : outlets) {
        if (!root->findChild<QWidget *>(QLatin1String(outlet))) {
            Console::print(
                QStringLiteral("The layout %1 lacks \"%2\".").arg(layout, QLatin1String(outlet)));
            return false;
        }
    }
    return true;
}

} // namespace Linkpace
