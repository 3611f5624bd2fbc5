// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/InterfaceCounters.h"

#include <QList>

// The counters of one link to the outside, index 1.
inline Linkpace::InterfaceTraffic uplink(quint64 receivedBytes, quint64 sentBytes)
{
    return {{1, {receivedBytes, sentBytes}}};
}

// Interface counters that answer what the test scripted, then repeat the last answer.
class ScriptedCounters final : public Linkpace::InterfaceCounters
{
public:
    QList<std::optional<Linkpace::InterfaceTraffic>> answers;

    std::optional<Linkpace::InterfaceTraffic> traffic(QString *error) override
    {
        auto answer = answers.size() > 1 ? answers.takeFirst() : answers.value(0);
        if (!answer)
            *error = QStringLiteral("Permission denied");
        return answer;
    }
};
