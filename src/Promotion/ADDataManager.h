// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ADRequestMode.h"
#include "AdContent.h"
#include "AdServerData.h"

#include "Http/NetworkSession.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>

namespace Linkpace {

class Endpoints;
class UserDefaults;

// The cross-promotion banner's model: the list of promoted applications, fetched once a run
// from the ad server (falling back to a list built into the program), handed out one entry at a
// time on a repeating timer. Main thread only; the reply comes back there.
//
// The list comes from the AdServerBaseUrl endpoint + "/admac-<language>.json", over https only,
// at most 256 KiB within the deadline. Without a usable address nothing is requested and the
// built-in list is taken on the next turn of the event loop, as after a failed request. What it
// has to tell (an entry to show, the list it decoded) goes out as signals, on the main thread.
class ADDataManager final : public QObject
{
    Q_OBJECT

public:
    static constexpr int kRequestDeadlineMs = 5000;
    static constexpr qint64 kMaxListBytes = 256 * 1024;
    static constexpr int kDefaultRotationPeriodMs = 20000;

    using AdCompletion = std::function<void(const std::optional<AdContent> &ad,
                                            const std::optional<QString> &error)>;
    using AdsCompletion = std::function<void(const std::optional<QList<AdContent>> &ads,
                                             const std::optional<QString> &error)>;

    // Over the application's settings and the user's languages; lives as long as the process.
    static ADDataManager &shared();
    // `languages`: the user's preferred languages, most preferred first (BCP 47 tags).
    ADDataManager(UserDefaults &defaults, const Endpoints &endpoints, QStringList languages,
                  int requestDeadlineMs = kRequestDeadlineMs);
    ~ADDataManager() override;

    // The store identifier left out of every list.
    std::optional<QString> appid() const { return m_appid; }
    void setAppid(const std::optional<QString> &appid) { m_appid = appid; }
    ADRequestMode mode() const { return m_mode; }
    // Ads on. Turning them off drops the rotation timer; nothing else reads it.
    bool onOff() const { return m_onOff; }
    void setOnOff(bool onOff);
    QString singleAdServerUrl() const { return m_singleAdServerUrl; }
    QString multipleAdServerUrl() const { return m_multipleAdServerUrl; }
    // The rotation list, absent until the first reply (good or bad) has been handled.
    const std::optional<QList<AdContent>> &ads() const { return m_ads; }

    // The rotation timer: none (nullptr) at first and after onOff turned false; held once
    // started, running or stopped (invalidated) while still held.
    const QTimer *timer() const { return m_timerHeld ? &m_timer : nullptr; }
    // Stops a held timer, which stays held.
    void invalidateTimer();

    // Rotation on: (re)starts the timer with the current period, and shows an entry at once only
    // when no timer was held. Off: stops it.
    void setAutoChange(bool on);
    // The next entry of the list; before the list is there, the first built-in entry and a
    // request for the list.
    void loadNextAD(AdCompletion completion = {});
    void requestAds(AdsCompletion completion = {});
    // The timer's action: the next entry out through didChangeAD.
    void timerCallback();

    // The built-in list without the appid's entry, made afresh.
    QList<AdContent> builtInAds() const;
    // The list's address for a base address.
    QString adListURL(const QString &base) const;

    // "zh-CN" for simplified Chinese, "zh-TW" for traditional, else "en", by the first language
    // written with its likely script (a plain "zh-CN" is simplified Chinese).
    static QString languageCode(const QStringList &preferredLanguages);
    // The rotation period for an interval in seconds: 20 s when it is not a number between
    // 1 s and 24 h.
    static int rotationPeriodMs(double seconds);

Q_SIGNALS:
    // The entry to show now.
    void didChangeAD(const AdContent &ad);
    // The whole ad list, once it has been decoded from the server's reply.
    void didLoadAdServerData(const AdServerData &data);

private:
    void storeAds(const std::optional<QList<AdContent>> &ads);
    void handleAdsResponse(const NetworkSession::Reply &reply, const AdsCompletion &completion);
    void deliverAD(const std::optional<AdContent> &ad);
    std::optional<AdContent> next();
    QList<AdContent> withoutAppid(QList<AdContent> ads) const;

    UserDefaults &m_defaults;
    const QStringList m_languages;
    const int m_requestDeadlineMs;

    std::optional<QString> m_appid;
    const ADRequestMode m_mode = ADRequestMode::multiple;
    bool m_onOff = true;
    QTimer m_timer;
    bool m_timerHeld = false;
    NetworkSession m_serverManager;
    std::optional<QList<AdContent>> m_ads;
    const QString m_singleAdServerUrl;
    const QString m_multipleAdServerUrl;
    qint64 m_nextCounter = 0; // never reset, also not when the list is replaced
};

} // namespace Linkpace
