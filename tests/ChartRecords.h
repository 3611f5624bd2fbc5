// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Scanner/Records/WifiDetailResultHandler.h"

#include <QDateTime>
#include <QTest>

// Scan records made the way the scanner makes them, at chosen times and in chosen colours.
class ChartRecords
{
public:
    ChartRecords() : m_handler([this] { return m_now; }, [this] { return m_color; }) { }

    // A network first seen as `first`, with one beacon per (milliseconds since 1970, dBm).
    std::shared_ptr<Linkpace::WifiDetailResult> add(const Linkpace::WifiDetail &first,
                                                    const QString &color,
                                                    const QList<std::pair<qint64, qint64>> &beacons)
    {
        m_color = color;
        for (qsizetype i = 0; i < beacons.size(); ++i) {
            auto sighting = std::make_shared<Linkpace::WifiDetail>(first);
            sighting->rssi = beacons[i].second;
            if (first.noise)
                sighting->snr = sighting->rssi - *first.noise;
            m_now = beacons[i].first;
            m_handler.mergeScanBatch({sighting}, [](const Linkpace::WifiDetailResultList &) {});
        }
        return m_handler.results().value(first.bssid);
    }

    Linkpace::WifiDetailResultHandler &handler() { return m_handler; }

private:
    qint64 m_now = 0;
    QString m_color;
    Linkpace::WifiDetailResultHandler m_handler;
};

inline Linkpace::WifiDetail wifi(const QString &bssid, const QString &ssid, qint64 band,
                                 qint64 channel, qint64 rssi = -60, qint64 width = 1)
{
    Linkpace::WifiDetail detail;
    detail.bssid = bssid;
    detail.ssid = ssid;
    detail.band = band;
    detail.channel = channel;
    detail.rssi = rssi;
    detail.width = width;
    return detail;
}

// Record colours down to the darkest the handler gives, and one that reads on black already: a
// column "color" of a chart test's table.
inline void darkRecordColourRows()
{
    QTest::addColumn<QString>("color");
    QTest::newRow("#111111") << "#111111";
    QTest::newRow("navy") << "#111144";
    QTest::newRow("blue") << "#1111ff";
    QTest::newRow("dark red") << "#771111";
    QTest::newRow("reads already") << "#ff1111";
}

// Milliseconds since 1970 of a local time of day on one fixed date.
inline qint64 at(int hour, int minute, int second)
{
    return QDateTime(QDate(2024, 5, 4), QTime(hour, minute, second)).toMSecsSinceEpoch();
}
