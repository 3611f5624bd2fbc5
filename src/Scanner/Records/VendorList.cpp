// SPDX-License-Identifier: GPL-3.0-or-later
#include "VendorList.h"

#include "Platform/Console.h"
#include "Platform/HexNumber.h"

#include <QFile>
#include <QStringDecoder>

namespace Linkpace {

// A Qt resource path, read through QFile like any file.
const QString VendorList::kBuiltInPath = QStringLiteral(":/ieee-oui.txt");

VendorList VendorList::fromText(const QString &text)
{
    VendorList list;
    list.m_text = text;
    // Reserves room for roughly one entry per 32 characters of text.
    list.m_ouiDB.reserve(text.size() / 32);
    // The lines are views into the list's own copy of the text, not into the argument, so the
    // names stored from them point into m_text.
    for (QStringView line : QStringView(list.m_text).tokenize(u'\n')) {
        // A line shorter than six characters cannot hold an OUI.
        if (line.size() < 6)
            continue;
        // The first six characters are read as one hex number, which becomes the key; a line that
        // does not parse is skipped.
        const auto oui = parseHexInteger(line.first(6));
        if (!oui)
            continue;
        QStringView name = line.sliced(6);
        while (!name.isEmpty() && (name.front() == u' ' || name.front() == u'\t'))
            name = name.sliced(1);
        // A line end written as CRLF leaves a carriage return: it is no part of the name.
        while (!name.isEmpty()
               && (name.back() == u' ' || name.back() == u'\t' || name.back() == u'\r'))
            name.chop(1);
        // QHash::insert overwrites an earlier value for the same key.
        list.m_ouiDB.insert(*oui, name);
    }
    return list;
}

VendorList VendorList::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(file.readAll());
    // Returns an empty list rather than parsing text with replacement characters in it.
    if (decoder.hasError()) {
        Console::print(QStringLiteral("The vendor list “%1” is not UTF-8 text.").arg(path));
        return {};
    }
    return fromText(text);
}

std::optional<QString> VendorList::vendorName(QStringView bssid) const
{
    if (bssid.isEmpty())
        return std::nullopt;
    // Colons are removed first, so "00:11:22:33:44:55" becomes "001122334455" and its first six
    // digits "001122" are looked up.
    QString digits = bssid.toString();
    digits.remove(u':');
    if (digits.size() < 6)
        return std::nullopt;
    const auto oui = parseHexInteger(QStringView(digits).first(6));
    if (!oui)
        return std::nullopt;
    const auto found = m_ouiDB.constFind(*oui);
    if (found == m_ouiDB.cend())
        return std::nullopt;
    // Copies the view into a string of its own for the caller.
    return found->toString();
}

} // namespace Linkpace
