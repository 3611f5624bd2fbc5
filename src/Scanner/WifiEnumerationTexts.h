#pragma once

#include <QString>

namespace Linkpace {

// The scanner's fixed English texts of the Wi-Fi enumerations' raw numbers. Other screens have
// texts of their own (the popover's short security names).
QString securityDescription(qint64 security);
QString channelWidthDescription(qint64 width);
QString phyModeDescription(qint64 mode);
QString channelBandDescription(qint64 band);

} // namespace Linkpace
