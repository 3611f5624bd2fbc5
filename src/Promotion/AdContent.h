// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace Linkpace {

// One promoted application of the ad list. Every field is required and is text.
struct AdContent
{
    QString id; // store identifier, compared with the manager's appid
    QString title;
    QString subtitle;
    QString icon; // an http(s) address, or the name of an icon built into the program
    QString url; // the page the Get button opens

    // Strict: absent when a field is missing, null or not text (`error` then says why).
    static std::optional<AdContent> fromJson(const QJsonObject &object, QString *error = nullptr);
    QJsonObject toJson() const;

    bool operator==(const AdContent &) const = default;
};

namespace JsonDecoding {
// The descriptions of a rejected document, as the decoder words them.
QString missingValue();
QString wrongFormat();
} // namespace JsonDecoding

} // namespace Linkpace
