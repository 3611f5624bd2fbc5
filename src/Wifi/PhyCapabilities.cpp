// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhyCapabilities.h"

#include "WifiNetwork.h"

#include <algorithm>

namespace Linkpace::BssParser {

quint32 phyModes(const Elements &elements, CWChannelBand band)
{
    bool dsss = false;
    bool ofdm = false;
    for (const int id : {RatesElement, ExtendedRatesElement}) {
        const QByteArray *rates = elements.get(id);
        if (!rates)
            continue;
        for (const char byte : *rates) {
            switch (quint8(byte) & 0x7f) { // units of 500 kbit/s; the top bit marks basic rates
            case 2:
            case 4:
            case 11:
            case 22:
                dsss = true;
                break;
            case 12:
            case 18:
            case 24:
            case 36:
            case 48:
            case 72:
            case 96:
            case 108:
                ofdm = true;
                break;
            default:
                break; // membership selectors and rates of no mode
            }
        }
    }
    const bool ht = elements.get(HtCapabilitiesElement);
    const bool vht = elements.get(VhtCapabilitiesElement);
    const bool he = elements.extension(HeCapabilitiesExtension);
    const bool eht = elements.extension(EhtCapabilitiesExtension);

    quint32 bits = 0;
    const auto add = [&bits](bool when, CWPHYMode mode) {
        if (when)
            bits |= WifiNetwork::phyBit(mode);
    };
    switch (band) {
    case CWChannelBand::Band2GHz:
        add(dsss, CWPHYMode::Mode11b);
        add(ofdm, CWPHYMode::Mode11g);
        add(ht, CWPHYMode::Mode11n);
        add(he, CWPHYMode::Mode11ax);
        add(eht, CWPHYMode::Mode11be);
        break;
    case CWChannelBand::Band5GHz:
        add(ofdm, CWPHYMode::Mode11a);
        add(ht, CWPHYMode::Mode11n);
        add(vht, CWPHYMode::Mode11ac);
        add(he, CWPHYMode::Mode11ax);
        add(eht, CWPHYMode::Mode11be);
        break;
    case CWChannelBand::Band6GHz:
        // No older mode works in the 6 GHz band.
        add(he, CWPHYMode::Mode11ax);
        add(eht, CWPHYMode::Mode11be);
        break;
    case CWChannelBand::Unknown:
        break;
    }
    return bits;
}

namespace {

// HE and EHT send 12.8 µs symbols; with the shortest guard interval, 0.8 µs, each takes 13.6 µs.
constexpr double kHeSymbolMicroseconds = 13.6;

// The data subcarriers of the resource unit that fills a channel: 242, 484, 996, 2x996 and
// 4x996 tones.
int dataSubcarriers(CWChannelWidth width)
{
    switch (width) {
    case CWChannelWidth::Width20MHz:
        return 234;
    case CWChannelWidth::Width40MHz:
        return 468;
    case CWChannelWidth::Width80MHz:
        return 980;
    case CWChannelWidth::Width160MHz:
        return 1960;
    case CWChannelWidth::Width320MHz:
        return 3920;
    case CWChannelWidth::Unknown:
        break;
    }
    return 0;
}

// Data bits per subcarrier at the MCS that tops each step of the maps, all coded at 5/6:
// MCS 7 64-QAM, 9 256-QAM, 11 1024-QAM, 13 4096-QAM.
double dataBitsPerSubcarrier(int mcs)
{
    switch (mcs) {
    case 7:
        return 6 * 5 / 6.0;
    case 9:
        return 8 * 5 / 6.0;
    case 11:
        return 10 * 5 / 6.0;
    case 13:
        return 12 * 5 / 6.0;
    default:
        return 0;
    }
}

double dataRate(CWChannelWidth width, int streams, int mcs)
{
    return streams * dataSubcarriers(width) * dataBitsPerSubcarrier(mcs) / kHeSymbolMicroseconds;
}

// HE capabilities: MAC capabilities (6 bytes), PHY capabilities (11), whose first byte holds the
// channel width set, then the receive and transmit MCS maps for 80 MHz, for 160 MHz and for
// 80+80 MHz (4 bytes each; the last two only when the width set names them).
constexpr qsizetype kHeWidthSet = 6;
constexpr qsizetype kHeMcs80 = 17;
constexpr qsizetype kHeMcs160 = 21;
constexpr quint8 kHe40In2GHz = 0x02;
constexpr quint8 kHe80In5GHz = 0x04;
constexpr quint8 kHe160In5GHz = 0x08;
constexpr quint8 kHe80Plus80In5GHz = 0x10;

quint16 u16At(const QByteArray &body, qsizetype offset)
{
    return quint16(quint8(body[offset]) | quint8(body[offset + 1]) << 8);
}

// The widest channel the ≤80 MHz maps serve in this band.
CWChannelWidth widestUpTo80(quint8 widthSet, CWChannelBand band)
{
    if (band == CWChannelBand::Band2GHz)
        return widthSet & kHe40In2GHz ? CWChannelWidth::Width40MHz : CWChannelWidth::Width20MHz;
    return widthSet & kHe80In5GHz ? CWChannelWidth::Width80MHz : CWChannelWidth::Width20MHz;
}

// A receive map gives two bits per spatial stream: MCS 0-7, 0-9, 0-11, or not supported (3).
double heMapRate(quint16 map, CWChannelWidth width)
{
    double best = 0;
    for (int stream = 0; stream < 8; ++stream) {
        const int code = (map >> (2 * stream)) & 0x03;
        if (code != 3)
            best = std::max(best, dataRate(width, stream + 1, 7 + 2 * code));
    }
    return best;
}

} // namespace

double heMaxRate(const QByteArray &capabilities, CWChannelBand band)
{
    const auto widthSet = quint8(capabilities[kHeWidthSet]);
    double best = heMapRate(u16At(capabilities, kHeMcs80), widestUpTo80(widthSet, band));
    // 160 and 80+80 MHz both carry 2x996 tones; the 80+80 map follows the 160 one.
    if (band != CWChannelBand::Band2GHz && (widthSet & (kHe160In5GHz | kHe80Plus80In5GHz))
        && capabilities.size() >= kHeMcs160 + 2)
        best =
            std::max(best, heMapRate(u16At(capabilities, kHeMcs160), CWChannelWidth::Width160MHz));
    return best;
}

namespace {

// EHT capabilities: MAC capabilities (2 bytes), PHY capabilities (9; bit 1 of the first is
// 320 MHz in 6 GHz), then an MCS and NSS set of 3 bytes for 80 MHz, one for 160 MHz when the HE
// width set names 160 MHz, and one for 320 MHz. Each byte holds the receive stream count (low
// nibble) for MCS 0-9, 10-11 and 12-13.
constexpr qsizetype kEhtPhy = 2;
constexpr qsizetype kEhtMcsSets = 11;
constexpr quint8 kEht320In6GHz = 0x02;

double ehtSetRate(const QByteArray &capabilities, qsizetype offset, CWChannelWidth width)
{
    if (capabilities.size() < offset + 3)
        return 0;
    double best = 0;
    for (int step = 0; step < 3; ++step) {
        const int streams = quint8(capabilities[offset + step]) & 0x0f;
        best = std::max(best, dataRate(width, streams, 9 + 2 * step));
    }
    return best;
}

} // namespace

double ehtMaxRate(const QByteArray &capabilities, const QByteArray *he, CWChannelBand band)
{
    const quint8 widthSet = he ? quint8((*he)[kHeWidthSet]) : 0;
    qsizetype offset = kEhtMcsSets;
    double best = ehtSetRate(capabilities, offset, widestUpTo80(widthSet, band));
    offset += 3;
    if (widthSet & kHe160In5GHz) {
        if (band != CWChannelBand::Band2GHz)
            best = std::max(best, ehtSetRate(capabilities, offset, CWChannelWidth::Width160MHz));
        offset += 3;
    }
    if ((quint8(capabilities[kEhtPhy]) & kEht320In6GHz) && band == CWChannelBand::Band6GHz)
        best = std::max(best, ehtSetRate(capabilities, offset, CWChannelWidth::Width320MHz));
    return best;
}

} // namespace Linkpace::BssParser
