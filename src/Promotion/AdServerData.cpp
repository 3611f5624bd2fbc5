// SPDX-License-Identifier: GPL-3.0-or-later
#include "AdServerData.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace Linkpace {

namespace {

// Reads an optional key: absent and null leave `field` absent; a value that `read` does not take
// fails.
template<typename T, typename Read>
bool readOptional(const QJsonObject &object, const QString &key, std::optional<T> &field, Read read)
{
    // An absent or null key leaves the field unset and counts as success.
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    // The field takes read's result even when it is empty, so a rejected value leaves it unset and
    // the call returns false.
    field = read(value);
    return field.has_value();
}

std::optional<QString> readText(const QJsonValue &value)
{
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

std::optional<bool> readFlag(const QJsonValue &value)
{
    return value.isBool() ? std::optional(value.toBool()) : std::nullopt;
}

// A whole number that fits a 64-bit integer; JSON has one number type, so 30.0 counts as 30.
std::optional<qint64> readWholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The limit stays below 2^63 (about 9.223e18), so the cast below cannot overflow. 9.3e18 is
    // refused, and so are NaN, the infinities and 1.5.
    constexpr double kLimit = 9.2e18;
    if (!std::isfinite(number) || std::trunc(number) != number || std::abs(number) > kLimit)
        return std::nullopt;
    return qint64(number);
}

// std::nullopt_t converts to any optional, so every decoder here can write return fail(...).
std::nullopt_t fail(QString *error, const QString &description)
{
    if (error)
        *error = description;
    return std::nullopt;
}

} // namespace

std::optional<AdServerData> AdServerData::fromJson(const QJsonObject &object, QString *error)
{
    AdServerData data;
    // The four optional keys are checked in order and stop at the first failure. A wrong type here
    // always gives wrongFormat, never missingValue.
    if (!readOptional(object, QStringLiteral("version"), data.version, readText)
        || !readOptional(object, QStringLiteral("interval"), data.interval, readWholeNumber)
        || !readOptional(object, QStringLiteral("banner_ad_on_off"), data.banner_ad_on_off,
                         readFlag)
        || !readOptional(object, QStringLiteral("wifi_banner_ad_on_off"),
                         data.wifi_banner_ad_on_off, readFlag))
        return fail(error, JsonDecoding::wrongFormat());

    // The list is required: absent or null gives missingValue, while "list": {} gives wrongFormat.
    const QJsonValue list = object.value(QStringLiteral("list"));
    if (list.isUndefined() || list.isNull())
        return fail(error, JsonDecoding::missingValue());
    if (!list.isArray())
        return fail(error, JsonDecoding::wrongFormat());
    const QJsonArray entries = list.toArray();
    data.list.reserve(entries.size());
    // An empty array passes and gives an empty list. The first bad entry rejects the whole
    // document.
    for (const QJsonValue &entry : entries) {
        if (!entry.isObject())
            return fail(error, JsonDecoding::wrongFormat());
        // error is passed down, so the caller sees the entry's own description.
        auto content = AdContent::fromJson(entry.toObject(), error);
        if (!content)
            return std::nullopt;
        data.list.append(std::move(*content));
    }
    return data;
}

std::optional<AdServerData> AdServerData::decode(const QByteArray &json, QString *error)
{
    // Unparsable bytes, empty input, arrays and bare values all fail isObject and report
    // wrongFormat.
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return fail(error, JsonDecoding::wrongFormat());
    return fromJson(document.object(), error);
}

QJsonObject AdServerData::toJson() const
{
    QJsonObject object;
    // Unset optional fields are left out rather than written as null. fromJson reads both the same
    // way.
    if (version)
        object.insert(QStringLiteral("version"), *version);
    if (interval)
        object.insert(QStringLiteral("interval"), double(*interval));
    if (banner_ad_on_off)
        object.insert(QStringLiteral("banner_ad_on_off"), *banner_ad_on_off);
    if (wifi_banner_ad_on_off)
        object.insert(QStringLiteral("wifi_banner_ad_on_off"), *wifi_banner_ad_on_off);
    QJsonArray entries;
    for (const AdContent &content : list)
        entries.append(content.toJson());
    // The list is written even when empty, because fromJson requires the key.
    object.insert(QStringLiteral("list"), entries);
    return object;
}

} // namespace Linkpace
