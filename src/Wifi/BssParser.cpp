// SPDX-License-Identifier: GPL-3.0-or-later
#include "BssParser.h"

#include <QList>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace Linkpace::BssParser {

namespace {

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

constexpr quint16 kCapabilityIbss = 0x0002;
constexpr quint16 kCapabilityPrivacy = 0x0010;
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

// Reads little-endian fields from a body; every read checks what is left first.
class Reader
{
public:
    explicit Reader(const QByteArray &data) : m_data(data) { }

    std::optional<quint8> u8()
    {
        if (left() < 1)
            return std::nullopt;
        return quint8(m_data[m_offset++]);
    }
    std::optional<quint16> u16()
    {
        if (left() < 2)
            return std::nullopt;
        const auto value = quint16(quint8(m_data[m_offset]) | quint8(m_data[m_offset + 1]) << 8);
        m_offset += 2;
        return value;
    }
    std::optional<QByteArray> bytes(qsizetype count)
    {
        if (count < 0 || left() < count)
            return std::nullopt;
        QByteArray out = m_data.mid(m_offset, count);
        m_offset += count;
        return out;
    }
    qsizetype left() const { return m_data.size() - m_offset; }

private:
    const QByteArray &m_data;
    qsizetype m_offset = 0;
};

// One list of 4-byte suites behind its 2-byte count; absent when the count runs past the end.
std::optional<QList<QByteArray>> readSuites(Reader &reader)
{
    const auto count = reader.u16();
    if (!count)
        return std::nullopt;
    QList<QByteArray> suites;
    for (int i = 0; i < *count; ++i) {
        auto suite = reader.bytes(4);
        if (!suite)
            return std::nullopt;
        suites.append(*suite);
    }
    return suites;
}

// After the version: group cipher, pairwise ciphers, AKM suites. Trailing fields may be left out
// (the AKM list then defaults); a list that runs past the element makes it unreadable.
std::optional<QList<QByteArray>> readAkmSuites(Reader &reader, const QByteArray &defaultAkm)
{
    QList<QByteArray> akms {defaultAkm};
    if (reader.left() < 4)
        return akms;
    reader.bytes(4);
    if (reader.left() > 0 && !readSuites(reader))
        return std::nullopt;
    if (reader.left() > 0)
        return readSuites(reader);
    return akms;
}

const QByteArray kRsnOui("\x00\x0f\xac", 3);
const QByteArray kWpaOui("\x00\x50\xf2", 3);

struct Protection
{
    bool wpaPersonal = false;
    bool wpaEnterprise = false;
    bool wpa2Personal = false;
    bool wpa2Enterprise = false;
    bool wpa3Personal = false;
    bool wpa3Enterprise = false;
};

// RSN: version, group cipher, pairwise ciphers, AKM suites, capabilities. Fields past the version
// are optional; a list that runs past the end makes the whole element unreadable.
void readRsn(const QByteArray &body, Protection &protection)
{
    Reader reader(body);
    if (reader.u16() != 1)
        return;
    const bool hasGroupCipher = reader.left() >= 4;
    const auto akms = readAkmSuites(reader, kRsnOui + '\x01');
    if (!akms)
        return;
    const auto capabilities = hasGroupCipher ? reader.u16() : std::nullopt;
    const bool managementFramesProtected = capabilities && (*capabilities & 0x0040);
    for (const QByteArray &akm : *akms) {
        if (!akm.startsWith(kRsnOui))
            continue;
        switch (quint8(akm[3])) {
        case 1: // 802.1X
        case 3: // FT over 802.1X
            protection.wpa2Enterprise = true;
            break;
        case 5: // 802.1X with SHA-256: WPA3-Enterprise when protected frames are required
            (managementFramesProtected ? protection.wpa3Enterprise : protection.wpa2Enterprise) =
                true;
            break;
        case 2: // PSK
        case 4: // FT-PSK
        case 6: // PSK with SHA-256
            protection.wpa2Personal = true;
            break;
        case 8: // SAE
        case 9: // FT-SAE
        case 24: // SAE with group-dependent hash
        case 25: // FT-SAE with group-dependent hash
            protection.wpa3Personal = true;
            break;
        case 11: // Suite B
        case 12: // Suite B 192-bit
        case 13: // FT over 802.1X, SHA-384
        case 23: // 802.1X with SHA-384
            protection.wpa3Enterprise = true;
            break;
        default: // OWE, FILS, DPP, ...: no kind of ours
            break;
        }
    }
}

// The older WPA vendor element: OUI 00:50:f2 type 1, then version, group cipher, pairwise ciphers
// and AKM suites like RSN.
void readWpa(const QByteArray &body, Protection &protection)
{
    if (!body.startsWith(kWpaOui + '\x01'))
        return;
    Reader reader(body);
    reader.bytes(4);
    if (reader.u16() != 1)
        return;
    const auto akms = readAkmSuites(reader, kWpaOui + '\x01');
    if (!akms)
        return;
    for (const QByteArray &akm : *akms) {
        if (akm == kWpaOui + '\x01')
            protection.wpaEnterprise = true;
        else if (akm == kWpaOui + '\x02')
            protection.wpaPersonal = true;
    }
}

quint32 securityKinds(const Elements &elements, quint16 capability)
{
    Protection protection;
    const QByteArray *rsn = elements.get(RsnElement);
    if (rsn)
        readRsn(*rsn, protection);
    bool hasWpa = false;
    for (const QByteArray &vendor : elements.vendor) {
        if (vendor.startsWith(kWpaOui + '\x01') && !hasWpa) {
            hasWpa = true;
            readWpa(vendor, protection);
        }
    }

    QList<CWSecurity> kinds;
    const auto add = [&kinds](bool when, CWSecurity kind) {
        if (when)
            kinds.append(kind);
    };
    add(protection.wpaPersonal, CWSecurity::WPAPersonal);
    add(protection.wpa2Personal, CWSecurity::WPA2Personal);
    add(protection.wpaPersonal && protection.wpa2Personal, CWSecurity::WPAPersonalMixed);
    add(protection.wpa3Personal, CWSecurity::WPA3Personal);
    add(protection.wpa2Personal && protection.wpa3Personal, CWSecurity::WPA3Transition);
    add(protection.wpaPersonal || protection.wpa2Personal || protection.wpa3Personal,
        CWSecurity::Personal);
    add(protection.wpaEnterprise, CWSecurity::WPAEnterprise);
    add(protection.wpa2Enterprise, CWSecurity::WPA2Enterprise);
    add(protection.wpaEnterprise && protection.wpa2Enterprise, CWSecurity::WPAEnterpriseMixed);
    add(protection.wpa3Enterprise, CWSecurity::WPA3Enterprise);
    add(protection.wpaEnterprise || protection.wpa2Enterprise || protection.wpa3Enterprise,
        CWSecurity::Enterprise);
    if (kinds.isEmpty()) {
        // An RSN or WPA element that names nothing we know (or could not be read) still
        // says the network is protected.
        if (rsn || hasWpa)
            kinds.append(CWSecurity::Unknown);
        else
            kinds.append(capability & kCapabilityPrivacy ? CWSecurity::WEP : CWSecurity::None);
    }

    quint32 bits = 0;
    for (CWSecurity kind : kinds)
        bits |= WifiNetwork::securityBit(kind);
    return bits;
}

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
    Reader reader(operation);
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

std::optional<QString> countryCode(const QByteArray *country)
{
    if (!country)
        return std::nullopt;
    const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (!isLetter((*country)[0]) || !isLetter((*country)[1]))
        return std::nullopt;
    return QString::fromLatin1(country->left(2)).toUpper();
}

bool isHidden(const QByteArray &ssid)
{
    return std::all_of(ssid.cbegin(), ssid.cend(), [](char c) { return c == 0; });
}

} // namespace

std::optional<QString> macText(const QByteArray &bytes)
{
    if (bytes.size() != 6)
        return std::nullopt;
    return QString::fromLatin1(bytes.toHex(':'));
}

WifiNetwork parse(const RawBss &bss, const SurveyNoise &noise)
{
    const Elements elements = splitElements(bss.informationElements);
    WifiNetwork network;
    network.bssid = macText(bss.bssid);
    if (const QByteArray *ssid = elements.get(SsidElement)) {
        network.ssidData = *ssid;
        if (!isHidden(*ssid))
            network.ssid = QString::fromUtf8(*ssid);
    }
    network.countryCode = countryCode(elements.get(CountryElement));
    if (bss.signalMbm)
        network.rssiValue = int(std::lround(*bss.signalMbm / 100.0));
    network.beaconInterval = bss.beaconInterval;
    network.ibss = bss.capability & kCapabilityIbss;
    CWChannelBand band = CWChannelBand::Unknown;
    if (bss.frequency) {
        network.wlanChannel = WifiChannel::fromFrequency(*bss.frequency);
        if (network.wlanChannel) {
            band = network.wlanChannel->channelBand;
            network.wlanChannel->channelWidth = channelWidth(elements, band);
        }
        if (const auto it = noise.constFind(*bss.frequency); it != noise.cend())
            network.noiseMeasurement = *it;
    }
    network.securityKinds = securityKinds(elements, bss.capability);
    network.phyModes = phyModes(elements, band);
    const QByteArray *he = elements.extension(HeCapabilitiesExtension);
    if (he)
        network.heMaxRate = heMaxRate(*he, band);
    if (const QByteArray *eht = elements.extension(EhtCapabilitiesExtension))
        network.ehtMaxRate = ehtMaxRate(*eht, he, band);
    return network;
}

namespace {

CWChannelWidth nl80211Width(int width)
{
    switch (width) {
    case 0: // 20 MHz without HT
    case 1:
        return CWChannelWidth::Width20MHz;
    case 2:
        return CWChannelWidth::Width40MHz;
    case 3:
        return CWChannelWidth::Width80MHz;
    case 4: // 80+80
    case 5:
        return CWChannelWidth::Width160MHz;
    case 13:
        return CWChannelWidth::Width320MHz;
    default:
        return CWChannelWidth::Unknown; // narrow and sub-GHz channels
    }
}

std::optional<CWPHYMode> activeMode(const RawLink &link, CWChannelBand band)
{
    switch (link.txFamily) {
    case RateFamily::HE:
        return CWPHYMode::Mode11ax;
    case RateFamily::VHT:
        return CWPHYMode::Mode11ac;
    case RateFamily::HT:
        return CWPHYMode::Mode11n;
    case RateFamily::EHT:
        return CWPHYMode::Mode11be;
    case RateFamily::Legacy:
        break;
    }
    if (!link.txBitrate)
        return std::nullopt;
    switch (band) {
    case CWChannelBand::Band2GHz: {
        const int rate = *link.txBitrate;
        const bool dsss = rate == 10 || rate == 20 || rate == 55 || rate == 110;
        return dsss ? CWPHYMode::Mode11b : CWPHYMode::Mode11g;
    }
    case CWChannelBand::Band5GHz:
        return CWPHYMode::Mode11a;
    default:
        return std::nullopt;
    }
}

} // namespace

WifiLink parseLink(const RawLink &raw, const std::optional<RawBss> &joined,
                   const SurveyNoise &noise)
{
    WifiLink link;
    std::optional<WifiNetwork> network;
    if (joined)
        network = parse(*joined, noise);

    link.ssidData = raw.ssid;
    if (!raw.ssid.isEmpty() && raw.ssid.size() <= kMaxSsidLength) {
        if (!isHidden(raw.ssid))
            link.ssid = QString::fromUtf8(raw.ssid);
    } else if (network) {
        link.ssidData = network->ssidData;
        link.ssid = network->ssid;
    }
    link.bssid = macText(raw.bssid);
    link.rssiValue = raw.signalDbm;
    if (raw.txBitrate)
        link.transmitRate = *raw.txBitrate / 10.0;

    CWChannelBand band = CWChannelBand::Unknown;
    if (raw.frequency) {
        link.wlanChannel = WifiChannel::fromFrequency(*raw.frequency);
        if (const auto it = noise.constFind(*raw.frequency); it != noise.cend())
            link.noiseMeasurement = *it;
    }
    if (link.wlanChannel) {
        band = link.wlanChannel->channelBand;
        if (raw.channelWidth)
            link.wlanChannel->channelWidth = nl80211Width(*raw.channelWidth);
        else if (network && network->wlanChannel)
            link.wlanChannel->channelWidth = network->wlanChannel->channelWidth;
    }
    link.activePHYMode = activeMode(raw, band);

    if (network) {
        link.security = network->security();
        link.countryCode = network->countryCode;
    }
    if (!link.countryCode) {
        const QByteArray &alpha2 = raw.regulatoryCountry;
        // "00" is the world domain; digits mark custom and intersected domains.
        if (alpha2.size() == 2 && std::isalpha(uchar(alpha2[0])) && std::isalpha(uchar(alpha2[1])))
            link.countryCode = QString::fromLatin1(alpha2).toUpper();
    }
    return link;
}

} // namespace Linkpace::BssParser
