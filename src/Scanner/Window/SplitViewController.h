// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QPointer>
#include <QSplitter>

class QVariantAnimation;

namespace Linkpace {

// A split view of two panes, one of which folds away: dragged below its minimum thickness it
// collapses, and setCollapsed() folds or unfolds it animated. Main thread only.
class SplitViewController : public QSplitter
{
    Q_OBJECT

public:
    SplitViewController(Qt::Orientation orientation, int foldingIndex, int minimumThickness,
                        QWidget *parent);

    // The pane that folds; null until the layout has put it in.
    QWidget *foldingItem() const { return widget(m_foldingIndex); }
    // Called once the layout's panes stand: the folding pane gets its minimum thickness and
    // alone may collapse.
    void viewDidLoad();

    bool isCollapsed() const;
    // Folds or unfolds the pane, animated; an unfolded pane gets back its last thickness.
    void setCollapsed(bool collapsed);

Q_SIGNALS:
    // The folding pane was dragged, or an animated fold ended.
    void foldingItemMoved();

private:
    void animateTo(int thickness);

    int m_foldingIndex;
    int m_minimumThickness;
    int m_unfoldedThickness = 0;
    QPointer<QVariantAnimation> m_animation;
};

} // namespace Linkpace
