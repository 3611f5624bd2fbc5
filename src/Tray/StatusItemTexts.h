// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace Linkpace {

class SystemStatusItemView;

// The tray item's texts, made from what its view shows (its hidden parts left out).
namespace StatusItemTexts {

// The label beside the icon, in the view's order: "Lindgren-Home ↑ 1.5 MB/s ↓ 2 KB/s".
QString label(const SystemStatusItemView &view);
// The label with the widest rates there are, so that a panel keeps the item's width from tick to
// tick (the name is measured when the item is laid out, as its length is).
QString guide(const SystemStatusItemView &view);
// The tooltip's body: markup (hosts render it so) without a tag, one text a line, each escaped
// so that a name shows literally whatever it holds.
QString toolTipBody(const SystemStatusItemView &view);

} // namespace StatusItemTexts
} // namespace Linkpace
