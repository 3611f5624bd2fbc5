// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BeaconList.h"
#include "WifiDetail.h"

#include <QColor>
#include <QVariant>

#include <memory>
#include <vector>

namespace Linkpace {

// Everything known about one BSSID across scans. Made and changed on the main thread only; its
// first sighting (`wifiDetail`) never changes, so other threads may read that.
class WifiDetailResult
{
    Q_GADGET
    Q_PROPERTY(bool exist READ exist)
    Q_PROPERTY(QString colorHexStr READ colorHexStr)
    Q_PROPERTY(QString annotations READ annotations)
    Q_PROPERTY(qint64 maxSignal READ maxSignal)
    Q_PROPERTY(qint64 minSignal READ minSignal)
    Q_PROPERTY(double avgSignal READ avgSignal)

public:
    explicit WifiDetailResult(std::shared_ptr<const WifiDetail> firstSighting);

    const std::shared_ptr<const WifiDetail> &wifiDetail() const { return m_wifiDetail; }
    bool exist() const { return m_exist; }
    QString colorHexStr() const { return m_colorHexStr; }
    // colorHexStr read once, as the table and the charts paint it; grey for text that is no
    // colour.
    const QColor &color() const { return m_color; }
    QString annotations() const { return m_annotations; }
    void setAnnotations(const QString &note) { m_annotations = note; }
    const BeaconList &beacons() const { return m_beacons; }
    // The latest sample: the signal, noise and SNR the table, the detail page and the spectrum
    // show, while `wifiDetail` stays the first sighting. A record without beacons (the handler
    // makes none) answers its first sighting's figures.
    Beacon latestBeacon() const;
    qint64 maxSignal() const { return m_maxSignal; }
    qint64 minSignal() const { return m_minSignal; }
    double avgSignal() const { return m_avgSignal; }

    // The value a sort key names: a field of the record ("maxSignal"), or of its first sighting
    // ("wifiDetail.rssi"). `exist` reads as 0 or 1. Invalid for an unknown key and for a figure
    // that was not measured (`wifiDetail.noise`).
    QVariant valueForKeyPath(const QString &keyPath) const;

private:
    friend class WifiDetailResultHandler;

    std::shared_ptr<const WifiDetail> m_wifiDetail;
    bool m_exist = true;
    QString m_colorHexStr;
    QColor m_color {Qt::gray};
    QString m_annotations;
    BeaconList m_beacons;
    qint64 m_maxSignal = 0;
    qint64 m_minSignal = 0;
    double m_avgSignal = 0;
    qint64 m_rssiSum = 0; // keeps the mean exact without walking every beacon at each merge
};

} // namespace Linkpace
