// SPDX-License-Identifier: GPL-3.0-or-later
#include "AdContent.h"

#include <QJsonValue>

namespace Linkpace {

namespace JsonDecoding {

// These two fixed wordings are also used by AdServerData, so both decoders report the same two
// texts.
QString missingValue()
{
    return QStringLiteral("The data couldn’t be read because it is missing.");
}

QString wrongFormat()
{
    return QStringLiteral("The data couldn’t be read because it isn’t in the correct format.");
}

} // namespace JsonDecoding

std::optional<AdContent> AdContent::fromJson(const QJsonObject &object, QString *error)
{
    AdContent content;
    const std::pair<const char16_t *, QString *> fields[] = {
        {u"id", &content.id},     {u"title", &content.title}, {u"subtitle", &content.subtitle},
        {u"icon", &content.icon}, {u"url", &content.url},
    };
    // Fields are checked in this order, and the first bad one decides the error. For {"id": 7}, id
    // is neither undefined nor null, so wrongFormat is reported, whatever the other keys hold.
    for (const auto &[key, field] : fields) {
        const QJsonValue value = object.value(QStringView(key));
        if (!value.isString()) {
            if (error)
                *error = value.isUndefined() || value.isNull() ? JsonDecoding::missingValue()
                                                               : JsonDecoding::wrongFormat();
            return std::nullopt;
        }
        *field = value.toString();
    }
    // Only the types are checked, so empty strings pass.
    return content;
}

QJsonObject AdContent::toJson() const
{
    // All five keys are always written, so fromJson(toJson()) gives back an equal entry.
    return {{QStringLiteral("id"), id},
            {QStringLiteral("title"), title},
            {QStringLiteral("subtitle"), subtitle},
            {QStringLiteral("icon"), icon},
            {QStringLiteral("url"), url}};
}

} // namespace Linkpace
