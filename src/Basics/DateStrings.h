// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

namespace Linkpace {

// "HH:mm:ss" in local time.
QString toTimeString(const QDateTime &date);
// The locale's short date, without the time, in local time.
QString toDateString(const QDateTime &date);

} // namespace Linkpace
