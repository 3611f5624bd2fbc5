// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AdContent.h"

#include <QByteArray>
#include <QList>

namespace Linkpace {

// The ad list as the server sends it. Only `list` is required; null counts as absent for the
// others; keys beyond these are ignored.
struct AdServerData
{
    std::optional<QString> version; // not interpreted
    std::optional<qint64> interval; // rotation period in seconds, a whole number
    std::optional<bool> banner_ad_on_off; // not interpreted
    std::optional<bool> wifi_banner_ad_on_off; // false switches the banner off
    QList<AdContent> list;

    // Strict: a missing `list`, an entry that does not decode, or a value of the wrong type (a
    // number for a text, 1.5 for the interval) rejects the whole document.
    static std::optional<AdServerData> fromJson(const QJsonObject &object,
                                                QString *error = nullptr);
    // The same from a document's bytes, which must hold one JSON object.
    static std::optional<AdServerData> decode(const QByteArray &json, QString *error = nullptr);
    QJsonObject toJson() const;

    bool operator==(const AdServerData &) const = default;
};

} // namespace Linkpace
