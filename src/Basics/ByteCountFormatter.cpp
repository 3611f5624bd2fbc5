// SPDX-License-Identifier: GPL-3.0-or-later
#include "ByteCountFormatter.h"

#include <array>
#include <cmath>

namespace Linkpace {

// Clearing OmitGroupSeparator makes the locale group thousands even when its defaults would not,
// so 1023 reads "1,023 bytes" in an English locale.
ByteCountFormatter::ByteCountFormatter(const QLocale &locale) : m_locale(locale)
{
    m_locale.setNumberOptions(m_locale.numberOptions() & ~QLocale::OmitGroupSeparator);
}

QString ByteCountFormatter::string(qint64 byteCount) const
{
    static constexpr std::array<const char *, 7> units = {"bytes", "KB", "MB", "GB",
                                                          "TB",    "PB", "EB"};
    const double magnitude = std::abs(double(byteCount));
    // Below 1024 the count is printed as a whole number; only 1 and -1 take the singular "byte".
    if (magnitude < 1024) {
        const QString number = m_locale.toString(byteCount);
        return number + (magnitude == 1 ? QStringLiteral(" byte") : QStringLiteral(" bytes"));
    }
    size_t unit = 0;
    double value = double(byteCount);
    // Each pass divides by 1024 and moves up one unit, stopping at EB so the index stays inside
    // the table. For example, 1572864 divides twice to give 1.5 at unit 2 (MB), which prints with
    // one fraction digit as "1.5 MB".
    while (std::abs(value) >= 1024 && unit + 1 < units.size()) {
        value /= 1024;
        ++unit;
    }
    const int fractionDigits = unit <= 1 ? 0 : unit == 2 ? 1 : 2;
    return m_locale.toString(value, 'f', fractionDigits) + u' ' + QLatin1String(units[unit]);
}

const ByteCountFormatter &byteCountFormatter()
{
    static const ByteCountFormatter shared;
    return shared;
}

} // namespace Linkpace
