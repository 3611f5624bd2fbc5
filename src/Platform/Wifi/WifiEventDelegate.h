#pragma once

#include <QString>

namespace Linkpace {

// The receiver of the Wi-Fi client's events. Its one call arrives on the client's own event
// thread, never on the main thread: read settings or the current SSID there and move all other
// work to the main queue.
class WifiEventDelegate
{
public:
    virtual ~WifiEventDelegate() = default;

    // The joined network changed (joined, left or roamed) on the named interface.
    virtual void ssidDidChangeForWiFiInterfaceWithName(const QString &interfaceName) = 0;
};

} // namespace Linkpace
