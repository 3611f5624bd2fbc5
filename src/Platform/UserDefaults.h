// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <concepts>
#include <functional>
#include <memory>
#include <optional>

namespace Linkpace {

class Settings;

// A record kept in the settings as one compact JSON object.
template<typename T>
concept JsonRecord = requires(const T &record, const QJsonObject &object)
{
    {
        record.toJson()
        } -> std::convertible_to<QJsonObject>;
    {
        T::fromJson(object)
        } -> std::same_as<std::optional<T>>;
};

// The user's settings: an INI file in the XDG config folder. Nothing is registered as a default,
// so an absent flag reads false, an absent number 0 and an absent text as absent.
// A file that is no settings file (it does not parse, or has lines or bytes that cannot be read)
// is kept aside as "<file>.damaged-<time>" before the first change is written over it; what could
// be read of it carries over. A file far larger than any the program writes (over a megabyte) is
// kept aside the same way at once, unread, and the settings start from nothing.
// A file that cannot be written is said once on the console, and to the unwritable handler, at the
// first synchronize() that fails; the values then last as long as this object.
// Safe to use from any thread; every access goes through one lock. Settings::of() gives the
// settings' typed view, made with the object.
class UserDefaults
{
public:
    // The application's settings ($XDG_CONFIG_HOME/Linkpace/Linkpace.ini).
    static UserDefaults &standard();
    // Settings in a file of the caller's choice.
    explicit UserDefaults(const QString &iniPath);
    ~UserDefaults();

    UserDefaults(const UserDefaults &) = delete;
    UserDefaults &operator=(const UserDefaults &) = delete;

    QString fileName() const;

    bool contains(const QString &key) const;
    QVariant object(const QString &key) const;
    bool boolForKey(const QString &key) const;
    qint64 integerForKey(const QString &key) const;
    double doubleForKey(const QString &key) const;
    // Texts and numbers read as text; anything else, or nothing, is absent.
    std::optional<QString> stringForKey(const QString &key) const;
    std::optional<QByteArray> dataForKey(const QString &key) const;
    std::optional<QVariantList> arrayForKey(const QString &key) const;
    // A stored value as arrayForKey() reads it.
    static std::optional<QVariantList> array(const QVariant &value);

    void set(const QString &key, const QVariant &value);
    void removeObject(const QString &key);
    // Writes pending changes to disk; false when the file cannot be written.
    bool synchronize();
    // Called with the file's path at the first synchronize() that fails, on the thread that
    // called it and outside the lock; empty: none.
    void setUnwritableHandler(std::function<void(const QString &path)> handler);

    // The key under which a value named by outside text (an SSID) is kept: the bytes hex-encoded
    // inside their own group, so no network name can reach another setting.
    static QString outsideTextKey(const QString &group, const QByteArray &text);

    template<JsonRecord T> void setStruct(const std::optional<T> &value, const QString &key)
    {
        set(key, value ? encode(*value) : QByteArrayLiteral("null"));
    }

    template<JsonRecord T> std::optional<T> structData(const QString &key) const
    {
        const auto data = dataForKey(key);
        return data ? decode<T>(*data) : std::nullopt;
    }

    template<JsonRecord T> void setStructArray(const QList<T> &records, const QString &key)
    {
        QVariantList array;
        array.reserve(records.size());
        for (const T &record : records)
            array.append(encode(record));
        set(key, array);
    }

    // The empty list when the key holds no array, or any element is not a record's document.
    template<JsonRecord T> QList<T> structArrayData(const QString &key) const
    {
        const auto array = arrayForKey(key);
        if (!array)
            return {};
        QList<T> records;
        records.reserve(array->size());
        for (const QVariant &element : *array) {
            if (element.typeId() != QMetaType::QByteArray)
                return {};
            auto record = decode<T>(element.toByteArray());
            if (!record)
                return {};
            records.append(std::move(*record));
        }
        return records;
    }

private:
    friend class Settings;

    template<JsonRecord T> static QByteArray encode(const T &record)
    {
        return QJsonDocument(QJsonObject(record.toJson())).toJson(QJsonDocument::Compact);
    }

    template<JsonRecord T> static std::optional<T> decode(const QByteArray &data)
    {
        const QJsonDocument document = QJsonDocument::fromJson(data);
        if (!document.isObject())
            return std::nullopt;
        return T::fromJson(document.object());
    }

    // Under m_mutex, before the first change.
    void keepDamagedFileAside();

    mutable QMutex m_mutex;
    std::unique_ptr<QSettings> m_settings;
    bool m_damaged = false;
    bool m_toldUnwritable = false;
    std::function<void(const QString &path)> m_unwritableHandler;
    std::unique_ptr<Settings> m_typed;
};

} // namespace Linkpace
