// SPDX-License-Identifier: GPL-3.0-or-later
#include "SecurityElements.h"

#include "ElementReader.h"
#include "WifiNetwork.h"

#include <optional>

namespace Linkpace::BssParser {

namespace {

constexpr quint16 kCapabilityPrivacy = 0x0010;

// One list of 4-byte suites behind its 2-byte count; absent when the count runs past the end.
std::optional<QList<QByteArray>> readSuites(ElementReader &reader)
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
std::optional<QList<QByteArray>> readAkmSuites(ElementReader &reader, const QByteArray &defaultAkm)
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
    ElementReader reader(body);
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
    ElementReader reader(body);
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

} // namespace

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

} // namespace Linkpace::BssParser
