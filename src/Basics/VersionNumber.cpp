// SPDX-License-Identifier: GPL-3.0-or-later
#include "VersionNumber.h"

namespace Linkpace {

int versionNumber(const QVersionNumber &version)
{
    // The segments are joined without padding, so 10.15.7 and 101.5.7 both give 10157. A missing
    // segment counts as 0, so 11 gives 1100.
    const QString digits = QString::number(version.majorVersion())
        + QString::number(version.minorVersion()) + QString::number(version.microVersion());
    bool ok = false;
    const int number = digits.toInt(&ok);
    // Parsing fails when a segment is negative and its minus sign lands inside the digits, or when
    // the number is larger than an int.
    return ok ? number : 0;
}

} // namespace Linkpace
