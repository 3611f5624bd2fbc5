// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

#include <optional>

namespace Linkpace {

// A span of a text in UTF-16 code units, as text widgets and selections count.
struct NSRange
{
    qsizetype location = 0;
    qsizetype length = 0;
    bool operator==(const NSRange &) const = default;
};

// The UTF-16 span of the characters (user-perceived: "é", "👍🏽", "🇩🇪" count one each)
// from `from` up to, not including, `to`. Absent when the range lies outside the text.
std::optional<NSRange> nsRange(QStringView text, qsizetype from, qsizetype to);

} // namespace Linkpace
