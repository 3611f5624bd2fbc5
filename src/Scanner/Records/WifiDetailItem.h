// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WifiDetailType.h"

#include <QJsonObject>
#include <QMetaType>

#include <optional>

namespace Linkpace {

// One column setting: which column, which description, and whether the column is shown. Kept in
// the settings as {"detailType": ..., "descriptionType": ..., "selected": ...}.
struct WifiDetailItem
{
    WifiDetailType detailType = WifiDetailType::ssid;
    WifiDetailDescriptionType descriptionType = WifiDetailDescriptionType::ssid;
    bool selected = true;

    QJsonObject toJson() const;
    // Absent when a key is missing, "selected" is no flag, or a raw text names no case.
    static std::optional<WifiDetailItem> fromJson(const QJsonObject &object);

    bool operator==(const WifiDetailItem &) const = default;
};

} // namespace Linkpace

Q_DECLARE_METATYPE(Linkpace::WifiDetailItem)
