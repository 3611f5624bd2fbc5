// SPDX-License-Identifier: GPL-3.0-or-later
#include "OperationElements.h"

#include "ElementReader.h"

#include <cstdlib>
#include <iterator>
#include <optional>

namespace Linkpace::BssParser {

namespace {

// EHT operation: parameters (bit 0: operation information present), basic MCS and NSS set (4),
// then the information: control (bits 0-2 the width, 20 to 320 MHz), two centre frequencies.
std::optional<CWChannelWidth> ehtOperationWidth(const QByteArray &operation)
{
    if (!(quint8(operation[0]) & 0x01) || operation.size() < 6)
        return std::nullopt;
    static constexpr CWChannelWidth widths[] = {
        CWChannelWidth::Width20MHz, CWChannelWidth::Width40MHz, CWChannelWidth::Width80MHz,
        CWChannelWidth::Width160MHz, CWChannelWidth::Width320MHz};
    const int code = quint8(operation[5]) & 0x07;
    if (code >= int(std::size(widths)))
        return std::nullopt;
    return widths[code];
}

CWChannelWidth heSixGigahertzWidth(const QByteArray &operation)
{
    // HE operation parameters (3 bytes), BSS colour (1), basic MCS set (2), then optional parts:
    // VHT operation information (3) when bit 14 is set, the co-hosted BSSID indicator (1) when
    // bit 15 is set, and the 6 GHz operation information (5) when bit 17 is set.
    ElementReader reader(operation);
    const auto low = reader.u16();
    const auto high = reader.u8();
    if (!low || !high || !reader.bytes(3))
        return CWChannelWidth::Unknown;
    if ((*low & 0x4000) && !reader.bytes(3))
        return CWChannelWidth::Unknown;
    if ((*low & 0x8000) && !reader.bytes(1))
        return CWChannelWidth::Unknown;
    if (!(*high & 0x02))
        return CWChannelWidth::Unknown;
    const auto primary = reader.u8();
    const auto control = reader.u8();
    if (!primary || !control)
        return CWChannelWidth::Unknown;
    static constexpr CWChannelWidth widths[] = {
        CWChannelWidth::Width20MHz, CWChannelWidth::Width40MHz, CWChannelWidth::Width80MHz,
        CWChannelWidth::Width160MHz};
    return widths[*control & 0x03];
}

} // namespace

CWChannelWidth channelWidth(const Elements &elements, CWChannelBand band)
{
    // An EHT BSS states its own width only where it differs from what the older elements say.
    if (const QByteArray *eht = elements.extension(EhtOperationExtension))
        if (const auto width = ehtOperationWidth(*eht))
            return *width;
    if (band == CWChannelBand::Band6GHz) {
        const QByteArray *he = elements.extension(HeOperationExtension);
        return he ? heSixGigahertzWidth(*he) : CWChannelWidth::Unknown;
    }
    CWChannelWidth width = CWChannelWidth::Width20MHz;
    if (const QByteArray *ht = elements.get(HtOperationElement)) {
        const auto info = quint8((*ht)[1]);
        const int secondaryOffset = info & 0x03; // 1 above, 3 below
        const bool anyWidth = info & 0x04;
        if (anyWidth && (secondaryOffset == 1 || secondaryOffset == 3))
            width = CWChannelWidth::Width40MHz;
    }
    if (band != CWChannelBand::Band5GHz)
        return width;
    if (const QByteArray *vht = elements.get(VhtOperationElement)) {
        const auto code = quint8((*vht)[0]);
        const int centre0 = quint8((*vht)[1]);
        const int centre1 = quint8((*vht)[2]);
        if (code == 2 || code == 3) {
            width = CWChannelWidth::Width160MHz; // deprecated 160 and 80+80 signalling
        } else if (code == 1) {
            // The second centre segment marks 160 MHz (8 channels apart) or 80+80 (further).
            const int apart = std::abs(centre1 - centre0);
            width = centre1 != 0 && apart >= 8 ? CWChannelWidth::Width160MHz
                                               : CWChannelWidth::Width80MHz;
        }
    }
    return width;
}

} // namespace Linkpace::BssParser
