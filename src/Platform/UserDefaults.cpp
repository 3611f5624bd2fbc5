#include "UserDefaults.h"

#include "AppIdentity.h"


namespace Linkpace {

UserDefaults &UserDefaults::standard()
{
    static UserDefaults defaults(applicationConfigFolder() + u'/' + kApplicationName
                                 + QStringLiteral(".ini"));
    return defaults;
}

UserDefaults::UserDefaults(const QString &iniPath)
    : m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{ }

UserDefaults::~UserDefaults()
{
    m_settings->sync();
}

QString UserDefaults::fileName() const
{
    return m_settings->fileName();
}

bool UserDefaults::contains(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->contains(key);
}

QVariant UserDefaults::object(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->value(key);
}

bool UserDefaults::boolForKey(const QString &key) const
{
    return object(key).toBool();
}

qint64 UserDefaults::integerForKey(const QString &key) const
{
    const QVariant value = object(key);
    bool ok = false;
    if (const qint64 number = value.toLongLong(&ok); ok)
        return number;
    // "3.7" in an INI file is text; read it as the number it spells, truncated.
    return qint64(value.toDouble());
}

double UserDefaults::doubleForKey(const QString &key) const
{
    return object(key).toDouble();
}

std::optional<QString> UserDefaults::stringForKey(const QString &key) const
{
    const QVariant value = object(key);
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
        return value.toString();
    default:
        return std::nullopt;
    }
}

std::optional<QByteArray> UserDefaults::dataForKey(const QString &key) const
{
    const QVariant value = object(key);
    if (value.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return value.toByteArray();
}

std::optional<QVariantList> UserDefaults::arrayForKey(const QString &key) const
{
    const QVariant value = object(key);
    if (value.typeId() == QMetaType::QVariantList)
        return value.toList();
    if (value.typeId() == QMetaType::QStringList) {
        QVariantList list;
        for (const QString &text : value.toStringList())
            list.append(text);
        return list;
    }
    return std::nullopt;
}

void UserDefaults::set(const QString &key, const QVariant &value)
{
    QMutexLocker lock(&m_mutex);
    if (value.isValid())
        m_settings->setValue(key, value);
    else
        m_settings->remove(key);
}

void UserDefaults::removeObject(const QString &key)
{
    set(key, QVariant());
}

bool UserDefaults::synchronize()
{
    QMutexLocker lock(&m_mutex);
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

QString UserDefaults::outsideTextKey(const QString &group, const QByteArray &text)
{
    // The "x" keeps an empty name from folding into the group itself.
    return group + QStringLiteral("/x") + QString::fromLatin1(text.toHex());
}

} // namespace Linkpace
