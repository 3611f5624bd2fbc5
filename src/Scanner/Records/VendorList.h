// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace Linkpace {

// Access point makers by the first three bytes (OUI) of a BSSID. The list is UTF-8 text, one
// entry a line: six hex digits, then the maker's name; other lines are passed over and a later
// line for the same OUI wins.
class VendorList
{
public:
    // The list built into the program.
    static const QString kBuiltInPath;

    VendorList() = default;
    static VendorList fromText(const QString &text);
    // Empty when the file is missing; empty, with a console line, when it is no UTF-8 text.
    static VendorList load(const QString &path = kBuiltInPath);

    // Absent for an empty BSSID, one of fewer than six hex digits, or an unknown maker.
    std::optional<QString> vendorName(QStringView bssid) const;
    qsizetype size() const { return m_ouiDB.size(); }

private:
    // Names point into the list's own text: one allocation for some 30,000 makers.
    QString m_text;
    QHash<qint64, QStringView> m_ouiDB;
};

} // namespace Linkpace
