// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

namespace Linkpace {

// One network as one scan saw it. Filled once by the scanner's conversion and never changed after
// the batch is delivered, so it is shared read-only between threads. The properties are the names
// the network table sorts by; band and width are the Wi-Fi layer's raw numbers. Noise the radio
// did not measure is absent, and so is the SNR; channel 0 is an unknown channel. None of these is
// shown as a number.
struct WifiDetail
{
    Q_GADGET
    Q_PROPERTY(QString ssid MEMBER ssid)
    Q_PROPERTY(QString bssid MEMBER bssid)
    Q_PROPERTY(QString vendor MEMBER vendor)
    Q_PROPERTY(qint64 channel MEMBER channel)
    Q_PROPERTY(qint64 rssi MEMBER rssi)
    Q_PROPERTY(std::optional<qint64> noise MEMBER noise)
    Q_PROPERTY(std::optional<qint64> snr MEMBER snr)
    Q_PROPERTY(double strengthRatio MEMBER strengthRatio)
    Q_PROPERTY(qint64 band MEMBER band)
    Q_PROPERTY(QString strBand MEMBER strBand)
    Q_PROPERTY(qint64 width MEMBER width)
    Q_PROPERTY(QString strBandWidth MEMBER strBandWidth)
    Q_PROPERTY(QString strModes MEMBER strModes)
    Q_PROPERTY(double maxRate MEMBER maxRate)
    Q_PROPERTY(QString strSecurity MEMBER strSecurity)
    Q_PROPERTY(QString countryCode MEMBER countryCode)
    Q_PROPERTY(QString type MEMBER type)

public:
    QString ssid;
    QByteArray ssidData; // the SSID's bytes as sent; empty when hidden
    QString bssid; // empty when the radio withholds it
    QString vendor;
    qint64 channel = 0; // 0: unknown
    qint64 rssi = 0; // dBm
    std::optional<qint64> noise; // dBm
    std::optional<qint64> snr; // dB; absent without noise or signal
    double strengthRatio = 0; // 0...1
    qint64 band = 0;
    QString strBand;
    qint64 width = 0;
    QString strBandWidth;
    QList<qint64> modes;
    QString strModes;
    double maxRate = 0; // Mbps
    QList<qint64> security;
    QString strSecurity;
    QString countryCode;
    QString type; // "Infrastructure" or "ad-hoc"
};

} // namespace Linkpace
