// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RawBss.h"
#include "RawLink.h"

#include <QList>
#include <QString>

#include <optional>

namespace Linkpace {

// A simulated radio world read from JSON (the format is described in scenes/README.md): the
// interface, the joined link, the networks around as nl80211 reports them, and changes over time.
struct WifiScene
{
    struct Interface
    {
        QString name;
        QByteArray hardwareAddress;
        bool powerOn = true;
        QByteArray regulatoryCountry;
    };

    struct Change
    {
        enum class Kind { Join, Roam, Leave, Appear, Disappear, Signal };
        qint64 atMs = 0;
        Kind kind = Kind::Leave;
        RawLink link; // Join, Roam
        RawBss network; // Appear; bssid and signal for Disappear and Signal
    };

    std::optional<Interface> interface;
    std::optional<RawLink> link; // bssid names a network below; its frequency comes from there
    QList<RawBss> networks;
    SurveyNoise survey;
    QList<Change> changes; // by time

    static std::optional<WifiScene> fromJson(const QByteArray &json, QString *error);
};

} // namespace Linkpace
