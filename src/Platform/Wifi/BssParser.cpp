#include "BssParser.h"

#include <QList>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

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
        break;
    case CWChannelBand::Band5GHz:
        add(ofdm, CWPHYMode::Mode11a);
        add(ht, CWPHYMode::Mode11n);
        add(vht, CWPHYMode::Mode11ac);
        add(he, CWPHYMode::Mode11ax);
        break;
    case CWChannelBand::Band6GHz:
        add(he, CWPHYMode::Mode11ax); // the 6 GHz band is HE only
        break;
    case CWChannelBand::Unknown:
        break;
    }
    return bits;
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
    default:
        return CWChannelWidth::Unknown; // narrow, sub-GHz and 320 MHz channels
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
        return std::nullopt; // no number stands for 802.11be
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
