#pragma once

#include "Platform/InterfaceCounters.h"

#include <QList>

// Interface counters that answer what the test scripted, then repeat the last answer.
class ScriptedCounters final : public Linkpace::InterfaceCounters
{
public:
    QList<std::optional<Linkpace::TrafficTotals>> answers;

    std::optional<Linkpace::TrafficTotals> totals(QString *error) override
    {
        auto answer = answers.size() > 1 ? answers.takeFirst() : answers.value(0);
        if (!answer)
            *error = QStringLiteral("Permission denied");
        return answer;
    }
};
