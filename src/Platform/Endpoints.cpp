// SPDX-License-Identifier: GPL-3.0-or-later
#include "Endpoints.h"

#include "Settings.h"

#include <iterator>

namespace Linkpace {

namespace {

// Indexed by Endpoints::Key. Empty defaults: no such service is known for this build, or the
// caller has a per-region default of its own.
constexpr const char16_t *kDefaults[] = {
    u"https://www.speedtest.net/speedtest-config.php", // SpeedtestConfigUrl
    u"https://www.speedtest.net/speedtest-servers.php", // SpeedtestServersUrl
    u"https://www.speedtest.net/speedtest-servers-static.php", // SpeedtestServersStaticUrl
    u"", // MakerServerListUrl
    u"http://checkip.dyndns.org/", // PublicAddressUrl
    u"", // PingUrl
    u"", // DownloadUrl
    u"", // AdServerBaseUrl
    u"", // ContactUrl
    u"", // StoreReviewUrl
};
static_assert(std::size(kDefaults) == Endpoints::StoreReviewUrl + 1);

} // namespace

Endpoints::Endpoints(const UserDefaults &defaults) : m_defaults(defaults) { }

Endpoints Endpoints::standard()
{
    return Endpoints(UserDefaults::standard());
}

QString Endpoints::defaultValue(Key key)
{
    return QString::fromUtf16(kDefaults[key]);
}

QString Endpoints::text(Key key) const
{
    return Settings::of(m_defaults).endpoint(key).value_or(defaultValue(key)).trimmed();
}

bool Endpoints::isSet(Key key) const
{
    return Settings::of(m_defaults).hasEndpoint(key);
}

std::optional<QUrl> Endpoints::url(Key key) const
{
    const QString value = text(key);
    if (value.isEmpty())
        return std::nullopt;
    const QUrl url(value, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

std::optional<QStringList> Endpoints::pingSites() const
{
    return Settings::of(m_defaults).pingSites();
}

} // namespace Linkpace
