// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QUrl>

#include <optional>

namespace Linkpace {

class UserDefaults;

// Every outside address the program talks to, one setting each (Settings::endpoint).
// A key that is absent takes its default; an empty value (or the empty default) forms no URL, so
// nothing is requested from it.
class Endpoints
{
public:
    enum Key {
        SpeedtestConfigUrl,
        SpeedtestServersUrl,
        SpeedtestServersStaticUrl,
        MakerServerListUrl,
        PublicAddressUrl,
        PingUrl,
        DownloadUrl,
        AdServerBaseUrl,
        ContactUrl,
        StoreReviewUrl,
    };

    explicit Endpoints(const UserDefaults &defaults);
    // Over the application's settings.
    static Endpoints standard();

    static QString defaultValue(Key key);

    QString text(Key key) const;
    // Whether the settings hold a value for the key, an empty one included.
    bool isSet(Key key) const;
    // Absent when the value is empty or is no absolute URL with a scheme and a host.
    std::optional<QUrl> url(Key key) const;
    // The ping sites' addresses; absent when not set, so callers keep their own per-region list.
    std::optional<QStringList> pingSites() const;

private:
    const UserDefaults &m_defaults;
};

} // namespace Linkpace
