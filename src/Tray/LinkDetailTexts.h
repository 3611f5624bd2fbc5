// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <utility>

namespace Linkpace {

struct LinkSample;

// The joined link's values as the popover and the main window show them, each with the name of
// the label that shows it. A value that is not known (every one while not joined, or a figure
// the radio does not give) is the empty text, never a 0 that looks measured. Outside texts are
// made safe to show (displayValue).
QList<std::pair<const char *, QString>> linkDetailTexts(const LinkSample &sample);

} // namespace Linkpace
