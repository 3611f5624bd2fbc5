// SPDX-License-Identifier: GPL-3.0-or-later
#include "BssParser.h"

#include "InformationElements.h"
#include "OperationElements.h"
#include "PhyCapabilities.h"
#include "SecurityElements.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Linkpace::BssParser {

namespace {

constexpr quint16 kCapabilityIbss = 0x0002;

// Takes the first two bytes of the country element as the code, upper-cased, and only when both
// are ASCII letters. splitElements keeps a country body only when it has at least three bytes, so
// both indexes exist; a missing element or digits give no country.
std::optional<QString> countryCode(const QByteArray *country)
{
    if (!country)
        return std::nullopt;
    const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (!isLetter((*country)[0]) || !isLetter((*country)[1]))
        return std::nullopt;
    return QString::fromLatin1(country->left(2)).toUpper();
}

// True when every byte is zero, which also holds for an empty SSID: such networks keep their raw
// bytes but get no text name.
bool isHidden(const QByteArray &ssid)
{
    return std::all_of(ssid.cbegin(), ssid.cend(), [](char c) { return c == 0; });
}

} // namespace

// Any length other than six, including empty, gives no text; toHex with ':' writes lower-case
// pairs.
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
    // The signal comes in mBm, hundredths of a dBm: -6750 becomes -67.5, and lround, rounding
    // halves away from zero, gives -68.
    if (bss.signalMbm)
        network.rssiValue = int(std::lround(*bss.signalMbm / 100.0));
    network.beaconInterval = bss.beaconInterval;
    network.ibss = bss.capability & kCapabilityIbss;
    // The band stays Unknown without a frequency or a known channel, and the width, PHY modes and
    // rates below are then worked out for Unknown.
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
    // The HE body is kept because the EHT rate takes it too, as null when the BSS has no HE
    // capabilities.
    const QByteArray *he = elements.extension(HeCapabilitiesExtension);
    if (he)
        network.heMaxRate = heMaxRate(*he, band);
    if (const QByteArray *eht = elements.extension(EhtCapabilitiesExtension))
        network.ehtMaxRate = ehtMaxRate(*eht, he, band);
    return network;
}

namespace {

// Maps the kernel's channel width number to a width; 4 (80+80) counts as 160 MHz because both
// halves add up to that width.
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

// A rate family names the mode directly; only legacy rates need the band and the bitrate to tell
// 11b, 11g and 11a apart.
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
        // Rates are in units of 100 kbit/s: 10, 20, 55 and 110 are the 1, 2, 5.5 and 11 Mbit/s
        // DSSS rates, so 55 gives 11b while 540 (54 Mbit/s) gives 11g.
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

// Raw values from the interface win; the parsed joined BSS fills in the SSID, channel width,
// security and country where the raw ones are missing.
WifiLink parseLink(const RawLink &raw, const std::optional<RawBss> &joined,
                   const SurveyNoise &noise)
{
    WifiLink link;
    std::optional<WifiNetwork> network;
    if (joined)
        network = parse(*joined, noise);

    link.ssidData = raw.ssid;
    // The interface's SSID is used when it is 1 to 32 bytes, and an all-zero one leaves the text
    // absent without falling back. An empty or oversized one takes the joined BSS's bytes and text
    // when that BSS is known.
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
    // A width reported by the interface takes priority; the width the BSS's elements give is used
    // only when the interface reports none.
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
