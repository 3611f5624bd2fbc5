// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace Linkpace::Localizable {

// The text for a key: its translation, the key itself when there is none, empty for no key.
QString text(const std::optional<QString> &key);

// The scanner's summary line ("Charts.Detail.BottomDescription"): the records gathered, the rows
// shown and their share in percent. The table and the chart pane both show it, in one format.
QString recordSummary(qsizetype gathered, qsizetype shown, double percent);

} // namespace Linkpace::Localizable
