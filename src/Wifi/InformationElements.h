// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>

namespace Linkpace::BssParser {

enum ElementId : quint8 {
    SsidElement = 0,
    RatesElement = 1,
    CountryElement = 7,
    HtCapabilitiesElement = 45,
    RsnElement = 48,
    ExtendedRatesElement = 50,
    HtOperationElement = 61,
    VhtCapabilitiesElement = 191,
    VhtOperationElement = 192,
    VendorElement = 221,
    ExtensionElement = 255,
};

enum ExtensionId : quint8 {
    HeCapabilitiesExtension = 35,
    HeOperationExtension = 36,
    EhtOperationExtension = 106,
    EhtCapabilitiesExtension = 108,
};

constexpr qsizetype kMaxSsidLength = 32;

// The elements of one BSS, each kind kept once: the first copy wins. Vendor elements repeat by
// design and are all kept; extension elements are kinds of their own, by extension id.
struct Elements
{
    QHash<int, QByteArray> byKind; // element id, or 256 + extension id
    QList<QByteArray> vendor;

    const QByteArray *get(int id) const
    {
        const auto it = byKind.constFind(id);
        return it == byKind.cend() ? nullptr : &*it;
    }
    const QByteArray *extension(quint8 id) const { return get(256 + id); }
};

// Walks the elements of a beacon or probe response. Every length is checked before its body is
// read: a body that runs past the end stops the walk, and one too short or too long for its kind
// is skipped.
Elements splitElements(const QByteArray &data);

} // namespace Linkpace::BssParser
