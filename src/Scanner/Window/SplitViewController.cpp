// SPDX-License-Identifier: GPL-3.0-or-later
#include "SplitViewController.h"

#include <QVariantAnimation>

namespace Linkpace {

namespace {
// The length of each fold or unfold animation, in milliseconds.
constexpr int kFoldMs = 180;
} // namespace

SplitViewController::SplitViewController(Qt::Orientation orientation, int foldingIndex,
                                         int minimumThickness, QWidget *parent)
    : QSplitter(orientation, parent)
    , m_foldingIndex(foldingIndex)
    , m_minimumThickness(minimumThickness)
{
    // A drag of any handle reports through foldingItemMoved, so listeners hear about drags as well
    // as animated folds.
    connect(this, &QSplitter::splitterMoved, this, &SplitViewController::foldingItemMoved);
}

void SplitViewController::viewDidLoad()
{
    QWidget *item = foldingItem();
    if (!item)
        return;
    if (orientation() == Qt::Horizontal)
        item->setMinimumWidth(m_minimumThickness);
    else
        item->setMinimumHeight(m_minimumThickness);
    // The folding pane opens at its minimum; the other pane takes the rest and every change of
    // the window's size.
    QList<int> thickness;
    for (int index = 0; index < count(); ++index) {
        setCollapsible(index, index == m_foldingIndex);
        setStretchFactor(index, index == m_foldingIndex ? 0 : 1);
        // setSizes shares space by relative weight, so the other panes' huge values leave the
        // folding pane nearly nothing, and its minimum holds it at m_minimumThickness.
        thickness.append(index == m_foldingIndex ? m_minimumThickness : QWIDGETSIZE_MAX / 4);
    }
    setSizes(thickness);
}

bool SplitViewController::isCollapsed() const
{
    const QList<int> thickness = sizes();
    // Collapsed means a thickness of exactly 0, and it is false while no pane stands at the
    // folding index.
    return m_foldingIndex < thickness.size() && thickness[m_foldingIndex] == 0;
}

void SplitViewController::setCollapsed(bool collapsed)
{
    if (!foldingItem())
        return;
    if (collapsed) {
        // The thickness is saved only from an unfolded pane, so folding twice keeps the earlier
        // value instead of saving 0.
        if (!isCollapsed())
            m_unfoldedThickness = sizes()[m_foldingIndex];
        animateTo(0);
    } else {
        // A pane never folded through here has 0 saved, so with a minimum of 360 it opens at 360.
        animateTo(std::max(m_unfoldedThickness, m_minimumThickness));
    }
}

void SplitViewController::animateTo(int thickness)
{
    delete m_animation; // a fold reversed midway starts from where it stands
    const QList<int> start = sizes();
    int total = 0;
    for (int size : start)
        total += size;
    auto *animation = new QVariantAnimation(this);
    animation->setDuration(kFoldMs);
    animation->setStartValue(start[m_foldingIndex]);
    // The end value is capped at the panes' sum, so the other pane's share below never goes
    // negative.
    animation->setEndValue(std::min(thickness, total));
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this, total](const QVariant &value) {
                // For example, with a total of 1000 and a value of 240, the other pane gets 760.
                QList<int> next(count(), 0);
                next[m_foldingIndex] = value.toInt();
                // The other pane takes what the folding one gives up.
                next[1 - m_foldingIndex] = total - value.toInt();
                setSizes(next);
            });
    connect(animation, &QVariantAnimation::finished, this, &SplitViewController::foldingItemMoved);
    m_animation = animation;
    // DeleteWhenStopped frees the animation when it ends, and the QPointer then turns null.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace Linkpace
