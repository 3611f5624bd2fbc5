// SPDX-License-Identifier: GPL-3.0-or-later
#include "DateStrings.h"

#include <QLocale>

namespace Linkpace {

QString toTimeString(const QDateTime &date)
{
    // The date is turned into local time first so that a UTC timestamp shows the user's clock;
    // hours run from 00 to 23.
    return date.toLocalTime().toString(QStringLiteral("HH:mm:ss"));
}

QString toDateString(const QDateTime &date)
{
    // The default locale is read on each call, so a locale change takes effect on the next string.
    return QLocale().toString(date.toLocalTime().date(), QLocale::ShortFormat);
}

} // namespace Linkpace
