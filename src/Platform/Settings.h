// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Endpoints.h"
#include "UserDefaults.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace Linkpace {

// Every setting the program keeps, typed: the one place that knows their keys and how their
// values are stored. Read as UserDefaults reads them (an absent flag false, an absent number 0, an
// absent text absent). Each setting has a signal that fires when a setter changes what its getter
// reads, on the thread that called the setter; storing the value already held is no change.
// One Settings belongs to each UserDefaults and lives as long as it; the getters are safe from any
// thread, like the store under them.
class Settings final : public QObject
{
    Q_OBJECT

public:
    // Over UserDefaults::standard().
    static Settings &standard();
    static Settings &of(UserDefaults &defaults);
    static const Settings &of(const UserDefaults &defaults);

    // UserDefaults::synchronize() of the store under this.
    bool synchronize();

    // The installation's user id; absent removes it.
    std::optional<QString> uuid() const;
    void setUuid(const std::optional<QString> &uuid);

    // Launch at login.
    bool autoLogin() const;
    void setAutoLogin(bool enabled);

    // The tray item shows the network name, and the live rates.
    bool displayStatusBar() const;
    void setDisplayStatusBar(bool shown);
    bool displayLinkpaceStatusBar() const;
    void setDisplayLinkpaceStatusBar(bool shown);

    // The suspicious-network warning.
    bool checkPhishingWifi() const;
    void setCheckPhishingWifi(bool enabled);

    // Counters as users may have written them: any number, the caller saturates.
    qint64 appStartCounter() const;
    void setAppStartCounter(qint64 count);
    qint64 testSpeedCounter() const;
    void setTestSpeedCounter(qint64 count);
    qint64 alreadyAskedRatingCounter() const;
    void setAlreadyAskedRatingCounter(qint64 count);
    bool alreadyRated() const;
    void setAlreadyRated(bool rated);

    // Seconds between promotion entries; 0 when absent.
    double autoChangeInterval() const;
    void setAutoChangeInterval(double seconds);

    // The network table's column settings: a list of records, each one compact JSON document. Empty
    // when absent or when any element does not decode.
    template<JsonRecord T> QList<T> wifiDetails() const
    {
        return m_defaults.structArrayData<T>(wifiDetailsKey());
    }
    template<JsonRecord T> void setWifiDetails(const QList<T> &items)
    {
        const QVariant before = m_defaults.object(wifiDetailsKey());
        m_defaults.setStructArray(items, wifiDetailsKey());
        if (m_defaults.object(wifiDetailsKey()) != before)
            Q_EMIT wifiDetailsChanged();
    }
    // The column settings as stored, whatever they hold.
    QVariant storedWifiDetails() const;
    // Column settings that did not decode, kept aside as they were.
    QVariant wifiDetailsDamaged() const;
    void setWifiDetailsDamaged(const QVariant &stored);
    // Its key, for telling the user where the old value went.
    static QString wifiDetailsDamagedKey();

    // The usage reporting service's secret, set by a build that reports.
    std::optional<QString> usageReporterAppSecret() const;
    void setUsageReporterAppSecret(const std::optional<QString> &secret);

    // An outside address, as stored (numbers read as text); absent when the
    // key is, and then Endpoints takes its default. An absent value removes the key.
    std::optional<QString> endpoint(Endpoints::Key key) const;
    // Whether the key is there, an empty value included.
    bool hasEndpoint(Endpoints::Key key) const;
    void setEndpoint(Endpoints::Key key, const std::optional<QString> &value);
    // The ping sites: a list, or one text for a single site.
    std::optional<QStringList> pingSites() const;
    void setPingSites(const std::optional<QStringList> &sites);

    // The BSSIDs seen under a network name, joined by ";" (keyed by the name's bytes, in a group
    // of their own).
    std::optional<QString> knownBSSIDs(const QByteArray &ssid) const;
    void setKnownBSSIDs(const QByteArray &ssid, const QString &list);

Q_SIGNALS:
    void uuidChanged(const std::optional<QString> &uuid);
    void autoLoginChanged(bool enabled);
    void displayStatusBarChanged(bool shown);
    void displayLinkpaceStatusBarChanged(bool shown);
    void checkPhishingWifiChanged(bool enabled);
    void appStartCounterChanged(qint64 count);
    void testSpeedCounterChanged(qint64 count);
    void alreadyAskedRatingCounterChanged(qint64 count);
    void alreadyRatedChanged(bool rated);
    void autoChangeIntervalChanged(double seconds);
    void wifiDetailsChanged();
    void wifiDetailsDamagedChanged(const QVariant &stored);
    void usageReporterAppSecretChanged(const std::optional<QString> &secret);
    void endpointChanged(Linkpace::Endpoints::Key key, const std::optional<QString> &value);
    void pingSitesChanged(const std::optional<QStringList> &sites);
    void knownBSSIDsChanged(const QByteArray &ssid, const QString &list);

private:
    friend class UserDefaults;
    explicit Settings(UserDefaults &defaults);

    static QString wifiDetailsKey();

    UserDefaults &m_defaults;
};

} // namespace Linkpace
