// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings.h"

#include <iterator>

namespace Linkpace {

namespace {

// These strings are the key names in the INI file, so renaming one leaves values already stored
// under the old name unread; their spelling, case included, must stay as it is.
const QString kUuid = QStringLiteral("UUID");
const QString kAutoLogin = QStringLiteral("AutoLogin");
const QString kDisplayStatusBar = QStringLiteral("DisplayStatusBar");
const QString kDisplayLinkpaceStatusBar = QStringLiteral("DisplayLinkpaceStatusBar");
const QString kCheckPhishingWifi = QStringLiteral("checkPhishingWifi");
const QString kAppStartCounter = QStringLiteral("appStartCounter");
const QString kTestSpeedCounter = QStringLiteral("testSpeedCounter");
const QString kAlreadyAskedRatingCounter = QStringLiteral("alreadyAskedRatingCounter");
const QString kAlreadyRated = QStringLiteral("alreadyRated");
const QString kAutoChangeInterval = QStringLiteral("autoChangeInterval");
const QString kWifiDetails = QStringLiteral("wifidetails");
// The damaged column settings have a key of their own beside the one the table reads, so putting
// them aside never touches the live value.
const QString kWifiDetailsDamaged = QStringLiteral("wifidetails.damaged");
const QString kUsageReporterAppSecret = QStringLiteral("UsageReporter/appSecret");
// The trailing slash makes this a prefix: kPingSites and every endpointKey() sit in the same
// "Endpoints" section.
const QString kEndpointsGroup = QStringLiteral("Endpoints/");
const QString kPingSites = kEndpointsGroup + QStringLiteral("pingSites");
const QString kKnownBSSIDsGroup = QStringLiteral("KnownBSSIDs");

// Indexed by Endpoints::Key.
constexpr const char16_t *kEndpointNames[] = {
    u"speedtestConfigUrl", u"speedtestServersUrl", u"speedtestServersStaticUrl",
    u"makerServerListUrl", u"publicAddressUrl",    u"pingUrl",
    u"downloadUrl",        u"adServerBaseUrl",     u"contactUrl",
    u"storeReviewUrl",
};
// The table must hold exactly StoreReviewUrl + 1 names, so a key added to Endpoints without a name
// here stops the build rather than reading past the array.
static_assert(std::size(kEndpointNames) == Endpoints::StoreReviewUrl + 1);

// Joins the group and the name found by the key's value as an index: a key whose value is 5 gives
// "Endpoints/pingUrl".
QString endpointKey(Endpoints::Key key)
{
    return kEndpointsGroup + QString::fromUtf16(kEndpointNames[key]);
}

// The SSID's bytes go in as hex after an "x", so any name, empty or not UTF-8, makes a valid key:
// the SSID "ab" gives "KnownBSSIDs/x6162", and an empty one gives "KnownBSSIDs/x".
QString knownBSSIDsKey(const QByteArray &ssid)
{
    return UserDefaults::outsideTextKey(kKnownBSSIDsGroup, ssid);
}

// An absent text becomes an invalid QVariant, which UserDefaults::set takes as removing the key.
QVariant optionalValue(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant();
}

// Stores the value; true when what the getter reads has changed with it.
template<typename Read>
bool store(UserDefaults &defaults, const QString &key, const QVariant &value, Read read)
{
    // Compares what the getter reads, not the raw stored value, so a write that only changes the
    // form is no change: with autoLogin absent, setAutoLogin(false) writes false to the file but
    // reads false before and after, and no signal fires.
    const auto before = read();
    defaults.set(key, value);
    return read() != before;
}

} // namespace

Settings::Settings(UserDefaults &defaults) : m_defaults(defaults) { }

Settings &Settings::standard()
{
    return of(UserDefaults::standard());
}

// Returns the Settings made in that UserDefaults' constructor, so all callers of of() on the same
// store share one object and its signals.
Settings &Settings::of(UserDefaults &defaults)
{
    return *defaults.m_typed;
}

const Settings &Settings::of(const UserDefaults &defaults)
{
    return *defaults.m_typed;
}

bool Settings::synchronize()
{
    return m_defaults.synchronize();
}

std::optional<QString> Settings::uuid() const
{
    return m_defaults.stringForKey(kUuid);
}

void Settings::setUuid(const std::optional<QString> &uuid)
{
    // The signal carries the value asked for, which after a change is what uuid() reads.
    if (store(m_defaults, kUuid, optionalValue(uuid), [this] { return this->uuid(); }))
        Q_EMIT uuidChanged(uuid);
}

bool Settings::autoLogin() const
{
    return m_defaults.boolForKey(kAutoLogin);
}

void Settings::setAutoLogin(bool enabled)
{
    if (store(m_defaults, kAutoLogin, enabled, [this] { return autoLogin(); }))
        Q_EMIT autoLoginChanged(enabled);
}

bool Settings::displayStatusBar() const
{
    return m_defaults.boolForKey(kDisplayStatusBar);
}

void Settings::setDisplayStatusBar(bool shown)
{
    if (store(m_defaults, kDisplayStatusBar, shown, [this] { return displayStatusBar(); }))
        Q_EMIT displayStatusBarChanged(shown);
}

bool Settings::displayLinkpaceStatusBar() const
{
    return m_defaults.boolForKey(kDisplayLinkpaceStatusBar);
}

void Settings::setDisplayLinkpaceStatusBar(bool shown)
{
    if (store(m_defaults, kDisplayLinkpaceStatusBar, shown,
              [this] { return displayLinkpaceStatusBar(); }))
        Q_EMIT displayLinkpaceStatusBarChanged(shown);
}

bool Settings::checkPhishingWifi() const
{
    return m_defaults.boolForKey(kCheckPhishingWifi);
}

void Settings::setCheckPhishingWifi(bool enabled)
{
    if (store(m_defaults, kCheckPhishingWifi, enabled, [this] { return checkPhishingWifi(); }))
        Q_EMIT checkPhishingWifiChanged(enabled);
}

qint64 Settings::appStartCounter() const
{
    return m_defaults.integerForKey(kAppStartCounter);
}

void Settings::setAppStartCounter(qint64 count)
{
    // integerForKey truncates text such as "3.7" to 3, so setAppStartCounter(3) over it writes 3
    // but reads 3 before and after, and no signal fires.
    if (store(m_defaults, kAppStartCounter, count, [this] { return appStartCounter(); }))
        Q_EMIT appStartCounterChanged(count);
}

qint64 Settings::testSpeedCounter() const
{
    return m_defaults.integerForKey(kTestSpeedCounter);
}

void Settings::setTestSpeedCounter(qint64 count)
{
    if (store(m_defaults, kTestSpeedCounter, count, [this] { return testSpeedCounter(); }))
        Q_EMIT testSpeedCounterChanged(count);
}

qint64 Settings::alreadyAskedRatingCounter() const
{
    return m_defaults.integerForKey(kAlreadyAskedRatingCounter);
}

void Settings::setAlreadyAskedRatingCounter(qint64 count)
{
    if (store(m_defaults, kAlreadyAskedRatingCounter, count,
              [this] { return alreadyAskedRatingCounter(); }))
        Q_EMIT alreadyAskedRatingCounterChanged(count);
}

bool Settings::alreadyRated() const
{
    return m_defaults.boolForKey(kAlreadyRated);
}

void Settings::setAlreadyRated(bool rated)
{
    if (store(m_defaults, kAlreadyRated, rated, [this] { return alreadyRated(); }))
        Q_EMIT alreadyRatedChanged(rated);
}

double Settings::autoChangeInterval() const
{
    return m_defaults.doubleForKey(kAutoChangeInterval);
}

void Settings::setAutoChangeInterval(double seconds)
{
    if (store(m_defaults, kAutoChangeInterval, seconds, [this] { return autoChangeInterval(); }))
        Q_EMIT autoChangeIntervalChanged(seconds);
}

QString Settings::wifiDetailsKey()
{
    return kWifiDetails;
}

QVariant Settings::storedWifiDetails() const
{
    return m_defaults.object(kWifiDetails);
}

QVariant Settings::wifiDetailsDamaged() const
{
    return m_defaults.object(kWifiDetailsDamaged);
}

void Settings::setWifiDetailsDamaged(const QVariant &stored)
{
    if (store(m_defaults, kWifiDetailsDamaged, stored, [this] { return wifiDetailsDamaged(); }))
        Q_EMIT wifiDetailsDamagedChanged(stored);
}

QString Settings::wifiDetailsDamagedKey()
{
    return kWifiDetailsDamaged;
}

std::optional<QString> Settings::usageReporterAppSecret() const
{
    return m_defaults.stringForKey(kUsageReporterAppSecret);
}

void Settings::setUsageReporterAppSecret(const std::optional<QString> &secret)
{
    if (store(m_defaults, kUsageReporterAppSecret, optionalValue(secret),
              [this] { return usageReporterAppSecret(); }))
        Q_EMIT usageReporterAppSecretChanged(secret);
}

std::optional<QString> Settings::endpoint(Endpoints::Key key) const
{
    // Numbers and flags come back as text; a list or bytes stored under the key read as absent.
    return m_defaults.stringForKey(endpointKey(key));
}

bool Settings::hasEndpoint(Endpoints::Key key) const
{
    return m_defaults.contains(endpointKey(key));
}

void Settings::setEndpoint(Endpoints::Key key, const std::optional<QString> &value)
{
    if (store(m_defaults, endpointKey(key), optionalValue(value),
              [this, key] { return endpoint(key); }))
        Q_EMIT endpointChanged(key, value);
}

std::optional<QStringList> Settings::pingSites() const
{
    // A stored list, whether QSettings gives it as QVariantList or QStringList, has each element
    // turned to text, so a number in the list reads as its digits.
    if (const auto array = m_defaults.arrayForKey(kPingSites)) {
        QStringList sites;
        for (const QVariant &site : *array)
            sites.append(site.toString());
        return sites;
    }
    // A single site reads back from the INI file as a plain text.
    if (auto site = m_defaults.stringForKey(kPingSites))
        return QStringList {*site};
    // No key at all, or a value that is neither a list nor a scalar.
    return std::nullopt;
}

void Settings::setPingSites(const std::optional<QStringList> &sites)
{
    // An absent list removes the key; the change test compares the lists pingSites() reads, so
    // storing {"a"} over the single text "a" fires nothing.
    if (store(m_defaults, kPingSites, sites ? QVariant(*sites) : QVariant(),
              [this] { return pingSites(); }))
        Q_EMIT pingSitesChanged(sites);
}

std::optional<QString> Settings::knownBSSIDs(const QByteArray &ssid) const
{
    return m_defaults.stringForKey(knownBSSIDsKey(ssid));
}

void Settings::setKnownBSSIDs(const QByteArray &ssid, const QString &list)
{
    // The lambda holds ssid by reference, which store() only uses before this returns.
    if (store(m_defaults, knownBSSIDsKey(ssid), list, [this, &ssid] { return knownBSSIDs(ssid); }))
        Q_EMIT knownBSSIDsChanged(ssid, list);
}

} // namespace Linkpace
