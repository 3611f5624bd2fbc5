// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WifiDetailResult.h"

#include <QHash>

#include <functional>

namespace Linkpace {

using WifiDetailResultList = QList<std::shared_ptr<WifiDetailResult>>;

// The one registry of scan records: one record per BSSID, added at its first sighting and kept
// for the life of the process. Main thread only.
class WifiDetailResultHandler
{
public:
    // Milliseconds since 1970 for a new beacon; a colour text for a new record.
    using Clock = std::function<qint64()>;
    using ColorSource = std::function<QString()>;

    static WifiDetailResultHandler &shared();
    // Without a clock or colour source: the system clock and randomColorHexString. Tests and
    // tools pass their own to make records with chosen times and colours.
    explicit WifiDetailResultHandler(Clock clock = {}, ColorSource colors = {});

    const QHash<QString, std::shared_ptr<WifiDetailResult>> &results() const { return m_results; }

    // Folds one scan batch into the records, then hands every record (in no defined order) to
    // `completion` before returning.
    void mergeScanBatch(const QList<std::shared_ptr<const WifiDetail>> &batch,
                        const std::function<void(const WifiDetailResultList &)> &completion);

private:
    Clock m_clock;
    ColorSource m_colors;
    QHash<QString, std::shared_ptr<WifiDetailResult>> m_results;
};

// "#" and six characters drawn from "123456789abcdef": never 0, so no channel is darker than 0x11.
QString randomColorHexString();

} // namespace Linkpace
