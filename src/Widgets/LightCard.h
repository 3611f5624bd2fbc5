// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace Linkpace {

// A card laid over a window (the rating prompt, the phone-app panel) stays white under a dark
// colour scheme: it and its parts take the style's own light colours with a white window, so
// that its texts, its buttons and its close mark read on it whatever the desktop's palette. Made
// once its parts are.
void paintAsLightCard(QWidget *card);

} // namespace Linkpace
