// SPDX-License-Identifier: GPL-3.0-or-later
#include "WifiDetailItem.h"

#include <QHash>
#include <QMutex>

namespace Linkpace {

namespace {
const QString kDetailType = QStringLiteral("detailType");
const QString kDescriptionType = QStringLiteral("descriptionType");
const QString kSelected = QStringLiteral("selected");
} // namespace

QJsonObject WifiDetailItem::toJson() const
{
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
    if (!detail || !description || !selected.isBool())
        return std::nullopt;
    return WifiDetailItem {*detail, *description, selected.toBool()};
}

WifiDetailItemObject *WifiDetailItemObject::of(const WifiDetailItem &item)
{
    // 17 × 17 × 2 settings at most: kept for the life of the process.
    static QMutex mutex;
    // Never destroyed either, so that the objects stay reachable to the very end.
    static auto &objects = *new QHash<int, WifiDetailItemObject *>;
    const int key = (int(item.detailType) * kWifiDetailTypeCount + int(item.descriptionType)) * 2
        + int(item.selected);
    QMutexLocker lock(&mutex);
    WifiDetailItemObject *&object = objects[key];
    if (!object)
        object = new WifiDetailItemObject(item);
    return object;
}

} // namespace Linkpace
