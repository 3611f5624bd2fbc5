// SPDX-License-Identifier: GPL-3.0-or-later
#include "UsageReporter.h"

#include "AppIdentity.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace Linkpace {

UsageReporter &UsageReporter::shared()
{
    // Made on first use, once, even when several threads ask at the same time.
    static UsageReporter reporter(applicationDataFolder() + QStringLiteral("/usage.jsonl"));
    return reporter;
}

UsageReporter::UsageReporter(QString path, qint64 maxBytes)
    : m_path(std::move(path)), m_maxBytes(maxBytes)
{ }

void UsageReporter::start(const QString &appSecret, const QList<Service> &services)
{
    QMutexLocker lock(&m_mutex);
    // Only the decision is kept; the secret itself is not stored.
    m_recording = !appSecret.isEmpty() && services.contains(Service::Analytics);
}

void UsageReporter::setUserId(const std::optional<QString> &userId)
{
    QMutexLocker lock(&m_mutex);
    m_userId = userId;
}

void UsageReporter::setCountryCode(const std::optional<QString> &countryCode)
{
    QMutexLocker lock(&m_mutex);
    m_countryCode = countryCode;
}

void UsageReporter::trackEvent(const QString &name, const QVariantMap &properties)
{
    QMutexLocker lock(&m_mutex);
    if (!m_recording)
        return;
    QJsonObject event {{"time", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
                       {"event", name}};
    if (!properties.isEmpty())
        event.insert("properties", QJsonObject::fromVariantMap(properties));
    if (m_userId)
        event.insert("user", *m_userId);
    if (m_countryCode)
        event.insert("country", *m_countryCode);
    // Compact output keeps each event on a single line.
    const QByteArray line = QJsonDocument(event).toJson(QJsonDocument::Compact) + '\n';

    QDir().mkpath(QFileInfo(m_path).absolutePath());
    if (QFileInfo(m_path).size() + line.size() > m_maxBytes) {
        QFile::remove(m_path + QStringLiteral(".1"));
        QFile::rename(m_path, m_path + QStringLiteral(".1"));
    }
    // All of this runs under the mutex, so no thread's rotation can fall between another's size
    // check and its append.
    QFile file(m_path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(line);
}

} // namespace Linkpace
