// SPDX-License-Identifier: GPL-3.0-or-later
#include "ADDataManager.h"

#include "Platform/Console.h"
#include "Platform/Dispatch.h"
#include "Platform/Endpoints.h"
#include "Platform/Settings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <cmath>

namespace Linkpace {

namespace {

const QString kFailedLine = QStringLiteral("[ADDataManager] Failed to load Ads from server: ");
const QString kLocalDataLine = QStringLiteral("[ADDataManager] Using local test data");
const QString kResponseLine = QStringLiteral("[ADDataManager] Server response: ");

// The maker's applications, this one first. The links are web pages: a store scheme would hand
// the address to whatever program claims it.
const AdContent kBuiltInAds[] = {
    {QStringLiteral("1480068668"), QStringLiteral("Linkpace"),
     QStringLiteral("Wi-Fi details and a speed test in your tray"), QStringLiteral("linkpace"),
     QStringLiteral("https://linkpace.org/apps/linkpace/")},
    {QStringLiteral("1480068701"), QStringLiteral("Pacemeter"),
     QStringLiteral("The speed of your phone's connection"), QStringLiteral("pacemeter"),
     QStringLiteral("https://linkpace.org/apps/pacemeter/")},
    {QStringLiteral("1480068735"), QStringLiteral("Portwatch"),
     QStringLiteral("See which ports your computer opens"), QStringLiteral("portwatch"),
     QStringLiteral("https://linkpace.org/apps/portwatch/")},
    {QStringLiteral("1480068769"), QStringLiteral("Hostlist"),
     QStringLiteral("Every device on your home network"), QStringLiteral("hostlist"),
     QStringLiteral("https://linkpace.org/apps/hostlist/")},
    {QStringLiteral("1480068802"), QStringLiteral("Signalmap"),
     QStringLiteral("Map the Wi-Fi signal room by room"), QStringLiteral("signalmap"),
     QStringLiteral("https://linkpace.org/apps/signalmap/")},
    {QStringLiteral("1480068836"), QStringLiteral("Tracekit"),
     QStringLiteral("Follow the route to any server"), QStringLiteral("tracekit"),
     QStringLiteral("https://linkpace.org/apps/tracekit/")},
    {QStringLiteral("1480068870"), QStringLiteral("Netnote"),
     QStringLiteral("A diary of your connection's ups and downs"), QStringLiteral("netnote"),
     QStringLiteral("https://linkpace.org/apps/netnote/")},
};

// A BCP 47 tag with the script its language most likely has ("zh-CN" as "zh-Hans-CN"); the tag
// itself when it names a script already or is no language.
QString withLikelyScript(const QString &tag)
{
    // QLocale fills in the likely script and territory of a partial tag. An unrecognised tag
    // yields the C locale and is returned unchanged.
    const QLocale locale(tag);
    if (locale.language() == QLocale::C || locale.script() == QLocale::AnyScript)
        return tag;
    // The tag is rebuilt from codes, so "zh-TW" comes back as "zh-Hant-TW" and "zh" as
    // "zh-Hans-CN", which chineseCode then matches.
    QStringList parts {QLocale::languageToCode(locale.language()),
                       QLocale::scriptToCode(locale.script())};
    if (locale.territory() != QLocale::AnyTerritory)
        parts.append(QLocale::territoryToCode(locale.territory()));
    return parts.join(u'-');
}

std::optional<QString> chineseCode(const QString &language)
{
    // These are case-insensitive substring tests, so "zh-Hans", "zh-hans-SG" and "zh-Hant-HK" all
    // match; any other text gives no code.
    if (language.contains(QLatin1String("zh-hans"), Qt::CaseInsensitive))
        return QStringLiteral("zh-CN");
    if (language.contains(QLatin1String("zh-hant"), Qt::CaseInsensitive))
        return QStringLiteral("zh-TW");
    return std::nullopt;
}

// The body as one JSON value; a bare number, text or literal counts too.
std::optional<QJsonValue> parseJsonValue(const QByteArray &body, QString *error)
{
    QJsonParseError parseError;
    // QJsonDocument accepts only an array or object at the top level, so the body is wrapped in
    // brackets: "true" becomes [true] with one element. An empty body gives [] and "1,2" gives two
    // elements; both fail the size check with the message that has no parser detail.
    const QJsonDocument document = QJsonDocument::fromJson('[' + body + ']', &parseError);
    if (parseError.error != QJsonParseError::NoError || document.array().size() != 1) {
        *error = parseError.error != QJsonParseError::NoError
            ? QStringLiteral("The reply is not JSON: %1").arg(parseError.errorString())
            : QStringLiteral("The reply is not JSON");
        return std::nullopt;
    }
    return document.array().first();
}

QString describe(const QJsonValue &value)
{
    // The value is serialised inside a one-element array, then the first and last bytes (the
    // brackets) are cut. For example, 3 becomes "[3]" and then "3".
    const QByteArray wrapped = QJsonDocument(QJsonArray {value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

} // namespace

ADDataManager &ADDataManager::shared()
{
    // The manager is allocated on the first call and never deleted, so its destructor does not run
    // at process exit. The function-local static makes that construction happen once.
    static ADDataManager *manager = new ADDataManager(
        UserDefaults::standard(), Endpoints::standard(), QLocale::system().uiLanguages());
    return *manager;
}

ADDataManager::ADDataManager(UserDefaults &defaults, const Endpoints &endpoints,
                             QStringList languages, int requestDeadlineMs)
    : m_defaults(defaults)
    , m_languages(std::move(languages))
    , m_requestDeadlineMs(requestDeadlineMs)
    , m_serverManager(QStringLiteral("ADDataManager"))
    , m_singleAdServerUrl(endpoints.text(Endpoints::AdServerBaseUrl))
    , m_multipleAdServerUrl(m_singleAdServerUrl)
{
    connect(&m_timer, &QTimer::timeout, this, &ADDataManager::timerCallback);
}

ADDataManager::~ADDataManager()
{
    m_timer.stop();
    // No reply reaches a manager that is going.
    m_serverManager.stop();
}

void ADDataManager::setOnOff(bool onOff)
{
    // Only the change from on to off drops the timer. held goes false, so timer() returns nullptr,
    // and turning ads back on does not restart it.
    if (m_onOff && !onOff) {
        m_timer.stop();
        m_timerHeld = false;
    }
    m_onOff = onOff;
}

void ADDataManager::invalidateTimer()
{
    m_timer.stop();
}

int ADDataManager::rotationPeriodMs(double seconds)
{
    constexpr double kLongest = 24 * 60 * 60;
    // Non-finite or out-of-range intervals fall back to 20 s. For example, 0.5 or NaN gives 20000,
    // 30 gives 30000, and the upper limit of 86400 s gives 86400000, which still fits in an int.
    if (!std::isfinite(seconds) || seconds < 1 || seconds > kLongest)
        return kDefaultRotationPeriodMs;
    return int(std::lround(seconds * 1000));
}

void ADDataManager::setAutoChange(bool on)
{
    // Whether a timer was held decides whether an entry is shown now. The first switch-on shows
    // one at once; later ones only restart the period, which picks up a newly stored interval.
    const bool held = m_timerHeld;
    if (held)
        m_timer.stop();
    // Turning off stops a held timer but leaves it held, so timer() still returns it.
    if (!on)
        return;
    // The period is read from the settings on each start, so an interval saved by
    // handleAdsResponse applies the next time this runs.
    m_timer.start(rotationPeriodMs(Settings::of(m_defaults).autoChangeInterval()));
    m_timerHeld = true;
    if (!held)
        loadNextAD([this](const std::optional<AdContent> &ad, const std::optional<QString> &) {
            deliverAD(ad);
        });
}

void ADDataManager::timerCallback()
{
    // Each tick asks for the next entry. Until the list is stored, a tick also shows the first
    // built-in entry and sends another request.
    loadNextAD([this](const std::optional<AdContent> &ad, const std::optional<QString> &) {
        deliverAD(ad);
    });
}

std::optional<AdContent> ADDataManager::next()
{
    // No list, or an empty one (every entry filtered out by appid), yields no entry, and deliverAD
    // then emits nothing.
    if (!m_ads || m_ads->isEmpty())
        return std::nullopt;
    // The counter is incremented before use, so the first call returns index 1. With six entries
    // the index runs 1, 2, …, 5, 0, 1, and the count carries over into a replaced list.
    ++m_nextCounter;
    return m_ads->at(m_nextCounter % m_ads->size());
}

void ADDataManager::loadNextAD(AdCompletion completion)
{
    if (m_ads) {
        // With a list, the completion runs synchronously, before loadNextAD returns.
        if (completion)
            completion(next(), std::nullopt);
        return;
    }
    if (completion) {
        // Without a list, the first built-in entry (after the appid filter) is handed over at once
        // and the request is sent. The reply only stores the list; it shows nothing itself.
        const QList<AdContent> builtIn = builtInAds();
        completion(builtIn.isEmpty() ? std::nullopt : std::optional(builtIn.first()), std::nullopt);
    }
    requestAds([this](const std::optional<QList<AdContent>> &ads, const std::optional<QString> &) {
        storeAds(ads);
    });
}

QList<AdContent> ADDataManager::withoutAppid(QList<AdContent> ads) const
{
    // Entries are compared by id. Every entry with the appid is removed, and with no appid the
    // list is kept whole.
    if (m_appid)
        ads.removeIf([this](const AdContent &ad) { return ad.id == *m_appid; });
    return ads;
}

QList<AdContent> ADDataManager::builtInAds() const
{
    return withoutAppid(QList<AdContent>(std::begin(kBuiltInAds), std::end(kBuiltInAds)));
}

void ADDataManager::storeAds(const std::optional<QList<AdContent>> &ads)
{
    // A failed or list-less reply stores the built-in list, so after this runs m_ads is set,
    // though it may be empty.
    m_ads = ads ? withoutAppid(*ads) : builtInAds();
}

void ADDataManager::deliverAD(const std::optional<AdContent> &ad)
{
    if (ad)
        Q_EMIT didChangeAD(*ad);
}

QString ADDataManager::languageCode(const QStringList &preferredLanguages)
{
    // No languages means English.
    if (preferredLanguages.isEmpty())
        return QStringLiteral("en");
    const QString language = preferredLanguages.first();
    // The tag is first tested as given, so an explicit script wins; only then is the likely script
    // added. For example, "zh-TW" gives "zh-TW", "zh" gives "zh-CN", and "de-DE" gives "en".
    if (auto code = chineseCode(language))
        return *code;
    return chineseCode(withLikelyScript(language)).value_or(QStringLiteral("en"));
}

QString ADDataManager::adListURL(const QString &base) const
{
    // The language code becomes part of the file name: a simplified Chinese user gets base +
    // "/admac-zh-CN.json", and a user whose first language is not Chinese gets "/admac-en.json".
    return base + QLatin1String("/admac-") + languageCode(m_languages) + QLatin1String(".json");
}

void ADDataManager::requestAds(AdsCompletion completion)
{
    // m_mode is fixed at multiple and both addresses come from the same endpoint, so either branch
    // reads the same base.
    const QString base =
        m_mode == ADRequestMode::multiple ? m_multipleAdServerUrl : m_singleAdServerUrl;
    const QUrl url(adListURL(base), QUrl::StrictMode);
    std::optional<QString> refusal;
    // The checks run on the full list address. An empty base is reported as unset rather than as
    // an invalid address.
    if (base.isEmpty())
        refusal = QStringLiteral("No ad server address is set");
    else if (!url.isValid() || url.scheme().toLower() != QLatin1String("https")
             || url.host().isEmpty())
        refusal = QStringLiteral("Not an https address: %1").arg(base);
    if (refusal) {
        // A refused address becomes a reply carrying only an error. It takes the same path as a
        // network failure through handleAdsResponse, and the completion never runs before
        // requestAds returns.
        NetworkSession::Reply reply;
        reply.error = refusal;
        Dispatch::mainAsync(this, [this, reply, completion = std::move(completion)] {
            handleAdsResponse(reply, completion);
        });
        return;
    }
    // The fetched reply is handled through a queued call to handleAdsResponse, as for a refused
    // address.
    m_serverManager.fetch(
        url, kMaxListBytes,
        [this, completion = std::move(completion)](const NetworkSession::Reply &reply) {
            Dispatch::mainAsync(
                this, [this, reply, completion] { handleAdsResponse(reply, completion); });
        },
        m_requestDeadlineMs, m_requestDeadlineMs);
}

void ADDataManager::handleAdsResponse(const NetworkSession::Reply &reply,
                                      const AdsCompletion &completion)
{
    auto fail = [&completion](const QString &error) {
        if (completion)
            completion(std::nullopt, error);
    };
    QString error;
    // A transport error skips parsing. Otherwise parseJsonValue fills error when the body is not
    // exactly one JSON value.
    const std::optional<QJsonValue> value =
        reply.error ? std::nullopt : parseJsonValue(reply.data, &error);
    if (!value) {
        if (reply.error)
            error = *reply.error;
        Console::print(kFailedLine + error);
        Console::print(kLocalDataLine);
        fail(error);
        return;
    }
    // The body is parsed twice: once as any JSON value for this log line, then decoded into
    // AdServerData. The decode can still fail on a well-formed body of the wrong shape.
    Console::print(kResponseLine + describe(*value));

    const std::optional<AdServerData> data = AdServerData::decode(reply.data, &error);
    if (!data) {
        Console::print(error);
        fail(error);
        return;
    }
    // A server interval is saved and synced before setAutoChange(true), because setAutoChange
    // reads the period from the settings. With a timer already held, this only restarts it with
    // the new period.
    if (data->interval) {
        Settings::of(m_defaults).setAutoChangeInterval(double(*data->interval));
        m_defaults.synchronize();
        setAutoChange(true);
    }
    // A reply without the switch leaves ads on.
    setOnOff(data->wifi_banner_ad_on_off.value_or(true));
    // The completion runs before the signal, so on the loadNextAD path the list is already stored
    // when didLoadAdServerData reaches listeners. A missing list reaches the completion as
    // nullopt, and storeAds then falls back to the built-in list.
    if (completion)
        completion(data->list, std::nullopt);
    Q_EMIT didLoadAdServerData(*data);
}

} // namespace Linkpace
