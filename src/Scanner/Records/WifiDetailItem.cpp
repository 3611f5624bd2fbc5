// SPDX-License-Identifier: GPL-3.0-or-later
#include "WifiDetailItem.h"

namespace Linkpace {

namespace {
// One set of key texts is shared by toJson and fromJson, so writing and reading stay in step.
const QString kDetailType = QStringLiteral("detailType");
const QString kDescriptionType = QStringLiteral("descriptionType");
const QString kSelected = QStringLiteral("selected");
} // namespace

QJsonObject WifiDetailItem::toJson() const
{
    // Both enumerations are stored by raw text, so reordering either enum leaves stored settings
    // readable.
    return {{kDetailType, rawValue(detailType)},
            {kDescriptionType, rawValue(descriptionType)},
            {kSelected, selected}};
}

std::optional<WifiDetailItem> WifiDetailItem::fromJson(const QJsonObject &object)
{
    const auto detail = wifiDetailTypeFromRaw(object.value(kDetailType).toString());
    const auto description =
        wifiDetailDescriptionTypeFromRaw(object.value(kDescriptionType).toString());
    const QJsonValue selected = object.value(kSelected);
    // A missing key reads as undefined: its text names no case and it is no bool, so any one
    // missing key rejects the whole object.
    if (!detail || !description || !selected.isBool())
        return std::nullopt;
    return WifiDetailItem {*detail, *description, selected.toBool()};
}

} // namespace Linkpace
