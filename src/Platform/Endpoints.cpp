// SPDX-License-Identifier: GPL-3.0-or-later
#include "Endpoints.h"

#include "UserDefaults.h"

namespace Linkpace {

namespace {

struct Entry
{
    const char16_t *key;
    const char16_t *defaultValue;
};

// Indexed by Endpoints::Key. Empty defaults: no such service is known for this build, or the
// caller has a per-region default of its own.
constexpr Entry kEntries[] = {
    {u"speedtestConfigUrl", u"https://www.speedtest.net/speedtest-config.php"},
    {u"speedtestServersUrl", u"https://www.speedtest.net/speedtest-servers.php"},
    {u"speedtestServersStaticUrl", u"https://www.speedtest.net/speedtest-servers-static.php"},
    {u"makerServerListUrl", u""},
    {u"publicAddressUrl", u"http://checkip.dyndns.org/"},
    {u"pingUrl", u""},
    {u"downloadUrl", u""},
    {u"adServerBaseUrl", u""},
    {u"contactUrl", u""},
    {u"storeReviewUrl", u""},
};

const QString kGroup = QStringLiteral("Endpoints/");

} // namespace

Endpoints::Endpoints(const UserDefaults &defaults) : m_defaults(defaults) { }

Endpoints Endpoints::standard()
{
    return Endpoints(UserDefaults::standard());
}

QString Endpoints::settingsKey(Key key)
{
    return kGroup + QString::fromUtf16(kEntries[key].key);
}

QString Endpoints::defaultValue(Key key)
{
    return QString::fromUtf16(kEntries[key].defaultValue);
}

QString Endpoints::text(Key key) const
{
    return m_defaults.stringForKey(settingsKey(key)).value_or(defaultValue(key)).trimmed();
}

bool Endpoints::isSet(Key key) const
{
    return m_defaults.contains(settingsKey(key));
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
    const auto array = m_defaults.arrayForKey(kGroup + QStringLiteral("pingSites"));
    if (array) {
        QStringList sites;
        for (const QVariant &site : *array)
            sites.append(site.toString());
        return sites;
    }
    // A single site reads back from the INI file as a plain text.
    if (auto site = m_defaults.stringForKey(kGroup + QStringLiteral("pingSites")))
        return QStringList {*site};
    return std::nullopt;
}

} // namespace Linkpace
