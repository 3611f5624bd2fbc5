#pragma once

#include <QList>
#include <QString>

#include <utility>

namespace Linkpace {

struct LinkSample;

// The joined link's values as the popover and the main window show them, each with the name of
// the label that shows it. Without an interface every reading is 0 and every name empty; a
// joined link whose radio gives no noise figure shows none rather than a floor that looks
// measured. Outside texts are made safe to show (displayText).
QList<std::pair<const char *, QString>> linkDetailTexts(const LinkSample &sample);

} // namespace Linkpace
