// SPDX-License-Identifier: GPL-3.0-or-later
#include "SaveHistory.h"

#include "HistoryStore.h"
#include "Platform/Console.h"
#include "Wifi/WifiClient.h"
#include "Wifi/WifiInterface.h"

namespace Linkpace {

void SaveHistory::save(HistoryStore &store, const WifiClient &client, qint32 ping, double download,
                       double upload)
{
    const std::shared_ptr<WifiInterface> interface = client.interface();
    // Not null: a null text is stored as NULL, which reads back as no name at all.
    QString ssid = QStringLiteral("");
    if (interface)
        ssid = interface->ssid().value_or(ssid);
    store.insert(History {QDateTime::currentDateTimeUtc(), download, ping, ssid, upload});
    if (!store.save())
        Console::print(QStringLiteral("Failed saving"));
}

std::optional<QList<History>> SaveHistory::fetchAll(HistoryStore &store)
{
    std::optional<QList<History>> records = store.fetchAll();
    if (!records)
        Console::print(QStringLiteral("Failed"));
    return records;
}

} // namespace Linkpace
