// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMutex>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace Linkpace {

// Usage events, kept on this machine only: one JSON object a line in a file of capped size (the
// full file moves to "<file>.1", replacing the older one). Nothing is recorded until the
// reporter is started with the reporting service's secret, which is held in memory only and
// never written. Safe from any thread.
class UsageReporter
{
public:
    enum class Service { Analytics, Crashes };

    static UsageReporter &shared();
    explicit UsageReporter(QString path, qint64 maxBytes = 1 << 20);

    // Without a secret, or without Analytics among the services, events are dropped.
    void start(const QString &appSecret, const QList<Service> &services);
    void setUserId(const std::optional<QString> &userId);
    void setCountryCode(const std::optional<QString> &countryCode);
    void trackEvent(const QString &name, const QVariantMap &properties = {});

    QString path() const { return m_path; }

private:
    QString m_path;
    qint64 m_maxBytes;
    mutable QMutex m_mutex;
    bool m_recording = false;
    std::optional<QString> m_userId;
    std::optional<QString> m_countryCode;
};

} // namespace Linkpace
