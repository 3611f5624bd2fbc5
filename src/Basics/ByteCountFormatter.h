// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>

namespace Linkpace {

// Byte counts for people, in binary units (1 KB = 1024 bytes): "0 bytes", "1 byte", "1,023 bytes",
// "12 KB", "1.5 MB", "3.25 GB". Fraction digits grow with the unit (none up to KB, one for MB, two
// beyond) and are padded with zeros ("1.0 MB").
class ByteCountFormatter
{
public:
    explicit ByteCountFormatter(const QLocale &locale = QLocale());

    QString string(qint64 byteCount) const;

private:
    QLocale m_locale;
};

// The one shared formatter, made on first use with the locale of that moment.
const ByteCountFormatter &byteCountFormatter();

} // namespace Linkpace
