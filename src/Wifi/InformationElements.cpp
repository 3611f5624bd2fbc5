// SPDX-License-Identifier: GPL-3.0-or-later
#include "InformationElements.h"

namespace Linkpace::BssParser {

namespace {

// Whether a body of this length can be read as its kind: long enough for the fields used, and
// within the kind's limit where it has one.
bool lengthFits(int kind, qsizetype length)
{
    switch (kind) {
    case SsidElement:
        return length <= kMaxSsidLength;
    case RatesElement:
        return length >= 1 && length <= 8;
    case CountryElement:
        return length >= 3;
    case HtCapabilitiesElement:
        return length >= 26;
    case RsnElement:
        return length >= 2;
    case ExtendedRatesElement:
        return length >= 1;
    case HtOperationElement:
        return length >= 22;
    case VhtCapabilitiesElement:
        return length >= 12;
    case VhtOperationElement:
        return length >= 5;
    case 256 + HeCapabilitiesExtension:
        return length >= 21; // MAC and PHY capabilities and the 80 MHz MCS set
    case 256 + HeOperationExtension:
        return length >= 6; // parameters, colour and basic MCS set
    case 256 + EhtCapabilitiesExtension:
        return length >= 14; // MAC and PHY capabilities and the 80 MHz MCS and NSS set
    case 256 + EhtOperationExtension:
        return length >= 5; // parameters and basic MCS and NSS set
    default:
        return true;
    }
}

} // namespace

Elements splitElements(const QByteArray &data)
{
    Elements elements;
    qsizetype offset = 0;
    // A header needs two bytes; a body that runs past the end stops the walk (truncated).
    while (data.size() - offset >= 2) {
        const auto id = quint8(data[offset]);
        const auto length = qsizetype(quint8(data[offset + 1]));
        if (data.size() - offset - 2 < length)
            break;
        QByteArray body = data.mid(offset + 2, length);
        offset += 2 + length;
        if (id == VendorElement) {
            elements.vendor.append(body);
            continue;
        }
        int kind = id;
        if (id == ExtensionElement) {
            if (body.isEmpty())
                continue;
            kind = 256 + quint8(body[0]);
            body.remove(0, 1);
        }
        if (lengthFits(kind, body.size()) && !elements.byKind.contains(kind))
            elements.byKind.insert(kind, body);
    }
    return elements;
}

} // namespace Linkpace::BssParser
