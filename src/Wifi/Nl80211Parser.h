// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RawBss.h"
#include "RawLink.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace Linkpace::Nl80211Parser {

// Pure readers of whole nl80211 messages (netlink header, generic netlink header, attributes) as
// the kernel sends them. Every attribute length is checked against what is left; a message that
// does not hold together reads as absent.

// The generic netlink command of a message; absent when the headers are broken.
std::optional<int> command(const QByteArray &message);

struct InterfaceRecord
{
    int index = 0;
    QString name;
    int type = 0; // nl80211_iftype
    QByteArray macAddress;
    std::optional<int> frequency; // MHz, while on a channel
    std::optional<int> channelWidth; // nl80211_chan_width
    QByteArray ssid; // while joined
};
std::optional<InterfaceRecord> interface(const QByteArray &message);

struct StationRecord
{
    QByteArray macAddress;
    std::optional<int> signalDbm;
    std::optional<int> txBitrate; // units of 100 kbit/s
    RateFamily txFamily = RateFamily::Legacy;
};
std::optional<StationRecord> station(const QByteArray &message);

// One BSS of a scan dump.
std::optional<RawBss> scanResult(const QByteArray &message);

struct SurveyRecord
{
    int frequency = 0;
    std::optional<int> noiseDbm;
    bool inUse = false;
};
std::optional<SurveyRecord> survey(const QByteArray &message);

// The alpha2 of a regulatory domain reply; empty when absent.
QByteArray regulatoryCountry(const QByteArray &message);

// The interface index of an event; absent when the message carries none.
std::optional<int> interfaceIndex(const QByteArray &message);

} // namespace Linkpace::Nl80211Parser
