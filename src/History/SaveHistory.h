// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "History.h"

#include <QList>

#include <optional>

namespace Linkpace {

class HistoryStore;
class WifiClient;

// How a finished speed test becomes a history record. Main thread only, like the store.
class SaveHistory final
{
public:
    SaveHistory() = delete;

    // Stores the test with the joined network's name (empty when there is none) and the time now.
    // A record that cannot be written stays pending in the store and goes with the next save.
    static void save(HistoryStore &store, const WifiClient &client, qint32 ping, double download,
                     double upload);
    // Every stored record; absent when the store cannot be read.
    static std::optional<QList<History>> fetchAll(HistoryStore &store);
};

} // namespace Linkpace
