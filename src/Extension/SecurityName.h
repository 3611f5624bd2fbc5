#pragma once

#include <QString>

namespace Linkpace {

// The short text of the popover and the main window for a raw Wi-Fi security kind; empty for the
// kinds it has no text for (WPA3 among them) and for unknown values.
QString shortSecurityName(int security);

} // namespace Linkpace
