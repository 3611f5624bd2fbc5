/*
 * Maps a raw Wi-Fi security number to its short display name with one switch. The numbers 5 and 7
 * are skipped and fall to the default, like any unlisted value.
 */
#include "SecurityName.h"

namespace Linkpace {

QString shortSecurityName(int security)
{
    switch (security) {
    case 0:
        return QStringLiteral("None");
    case 1:
        return QStringLiteral("WEP");
    case 2:
        return QStringLiteral("WPA Personal");
    case 3:
        return QStringLiteral("WPA/WPA2 Personal");
    case 4:
        return QStringLiteral("WPA2 Personal");
    case 6:
        return QStringLiteral("Dynamic WEP");
    case 8:
        return QStringLiteral("WPA/WPA2 Enterprise");
    case 9:
        return QStringLiteral("WPA2 Enterprise");
    case 10:
        return QStringLiteral("WPA Enterprise");
    default:
        return {};
    }
}

} // namespace Linkpace
