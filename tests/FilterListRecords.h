// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Scanner/Records/WifiDetailResultHandler.h"

#include <QStringList>

// Records for the sidebar's tests: one per name, each the only field that differs.
inline std::shared_ptr<Linkpace::WifiDetailResult>
filterRecord(const QString &ssid, const QString &vendor = {}, const QByteArray &ssidData = {})
{
    // Modes, width and security text are the same for every record, so records differ only by
    // ssid, vendor and ssidData.
    auto detail = std::make_shared<Linkpace::WifiDetail>();
    detail->ssid = ssid;
    detail->ssidData = ssidData;
    detail->vendor = vendor;
    detail->strModes = QStringLiteral("a/ac/n");
    detail->strBandWidth = QStringLiteral("80 MHz");
    detail->strSecurity = QStringLiteral("WPA2 Personal");
    return std::make_shared<Linkpace::WifiDetailResult>(detail);
}

// Makes one record per name, in the given order. A repeated name yields a separate record, and an
// empty list gives an empty result.
inline Linkpace::WifiDetailResultList filterRecords(const QStringList &ssids)
{
    Linkpace::WifiDetailResultList records;
    for (const QString &ssid : ssids)
        records.append(filterRecord(ssid));
    return records;
}
