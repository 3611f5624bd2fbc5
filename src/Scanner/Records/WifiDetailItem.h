// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WifiDetailType.h"

#include <QJsonObject>
#include <QObject>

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

// A column setting as the object of a "WifiColumnsChanged" notification. Never changed and never
// deleted: one object per distinct setting, so an observer whose call is queued to another thread
// still finds the value that was posted.
class WifiDetailItemObject final : public QObject
{
    Q_OBJECT

public:
    static WifiDetailItemObject *of(const WifiDetailItem &item);

    const WifiDetailItem item;

private:
    explicit WifiDetailItemObject(const WifiDetailItem &value) : item(value) { }
};

} // namespace Linkpace

Q_DECLARE_METATYPE(Linkpace::WifiDetailItem)
