// SPDX-License-Identifier: GPL-3.0-or-later
#include "Wifi/BssParser.h"

#include <QTest>

using namespace Linkpace;

Q_DECLARE_METATYPE(Linkpace::CWSecurity)
Q_DECLARE_METATYPE(Linkpace::CWChannelWidth)
Q_DECLARE_METATYPE(Linkpace::CWChannelBand)
Q_DECLARE_METATYPE(Linkpace::RateFamily)

namespace {

using Kinds = QList<CWSecurity>;
using Modes = QList<CWPHYMode>;

// Values for RawBss::capability. kEssPrivacy differs from kEss only by 0x0010. With no RSN or WPA
// element, that bit alone turns the expected kind from None into WEP.
constexpr quint16 kEss = 0x0001;
constexpr quint16 kEssPrivacy = 0x0011;

// Element bodies as access points send them (hex; spaces for reading only).
const char *const kRatesB = "01 04 82 84 8b 96";
// Holds no rate that kRatesB has. The rows expect it to give 11g alone on 2.4 GHz and 11a alone on
// 5 GHz, and no mode at all on 6 GHz.
const char *const kRatesOfdm = "01 08 8c 12 98 24 b0 48 60 6c";
// Expected to give both 11b and 11g. It is the rate list under every 2.4 GHz row that adds HT or
// HE.
const char *const kRatesBg = "01 08 82 84 8b 96 0c 12 18 24 32 04 30 48 60 6c";
const char *const kHtCapabilities = "2d 1a ef 09 1b ff ff 00 00 00 00 00 00 00 00 00 00 00 00 00"
                                    " 00 00 00 00 00 00 00 00";
const char *const kVhtCapabilities = "bf 0c b2 79 91 33 fa ff 0c 03 fa ff 0c 03";
// These fixed HT, VHT and HE capability elements only mark modes. The rate rows build their own HE
// element with heCapabilities, so the maps they test can vary.
const char *const kHeCapabilities = "ff 1a 23 01 78 c8 1a 40 00 1c bf ce 00 00 00 00 00 00 fa ff"
                                    " fa ff 00 00 00 00 00 00";
// Stops right before the last byte of the AKM suite, which rsn() appends. Rows that need two AKM
// suites spell out the whole element instead.
const char *const kRsnCcmp = "30 14 01 00 00 0f ac 04 01 00 00 0f ac 04 01 00 00 0f ac";

// QByteArray::fromHex skips characters that are not hex digits, which is why the constants may
// contain spaces.
QByteArray hex(const QByteArray &text)
{
    return QByteArray::fromHex(text);
}

// An RSN element with CCMP and one AKM suite (00-0f-ac:akm) and the given capabilities.
QByteArray rsn(int akm, int capabilities = 0x000c)
{
    // Capabilities follow in little-endian order, so 0x00cc appends cc then 00. The rows show that
    // 0x00cc turns AKM 5 into WPA3 enterprise, while 0x0080 keeps it WPA2. char() keeps only the
    // low 8 bits of akm.
    return hex(kRsnCcmp) + char(akm) + char(capabilities & 0xff) + char(capabilities >> 8);
}

QByteArray wpa(int akm)
{
    // Unlike rsn() there is no capability field. Only the type byte of the single AKM suite
    // varies, so a WPA element here always lists exactly one AKM.
    return hex("dd 16 00 50 f2 01 01 00 00 50 f2 02 01 00 00 50 f2 02 01 00 00 50 f2") + char(akm);
}

QByteArray htOperation(int primary, int info)
{
    // info is the byte after the primary channel. The rows use 0x05 for 40 MHz above, 0x07 for 40
    // MHz below, and 0x01 for an offset without the 0x04 width bit. The twenty zero bytes fill the
    // body to its declared length.
    return hex("3d 16") + char(primary) + char(info) + QByteArray(20, '\0');
}

QByteArray vhtOperation(int width, int centre0, int centre1)
{
    return hex("c0 05") + char(width) + char(centre0) + char(centre1) + hex("fc ff");
}

// HE operation with 6 GHz operation information (bit 17) of the given width code.
QByteArray heOperationSixGigahertz(int widthCode)
{
    // widthCode is the only byte the rows vary: 0 expects 20 MHz, 2 expects 80 MHz, 3 expects 160
    // MHz. The expected channel still follows the frequency, so 5975 MHz expects 5 even though the
    // helper always writes 33.
    return hex("ff 0c 24 00 00 02 01 fc ff") + char(33) + char(widthCode) + hex("27 2f 00");
}

QByteArray le16(quint16 value)
{
    // Low byte first, so 0xfffa is written as fa ff.
    return QByteArray(1, char(value & 0xff)) + char(value >> 8);
}

QByteArray extensionElement(int extension, const QByteArray &body)
{
    // The length byte counts the extension ID as well, so a 17-byte body gets length 18. char()
    // keeps only 8 bits, so a body of more than 254 bytes would carry a wrong length.
    return QByteArray(1, char(255)) + char(body.size() + 1) + char(extension) + body;
}

// HE capabilities with the given channel width set (first PHY capability byte) and receive and
// transmit MCS maps for 80 MHz and, when given, for 160 MHz.
QByteArray heCapabilities(int widthSet, quint16 map80, std::optional<quint16> map160 = {})
{
    // Places the width set at body offset 6, then writes each map twice, receive then transmit.
    // Each map holds two bits per stream, with 3 meaning unsupported. 0xfffa gives streams 1 and 2
    // code 2 (MCS 11 in the row names), 0xfff5 gives code 1 (MCS 9), and 0xffaa gives four streams
    // of code 2.
    QByteArray body = QByteArray(6, '\0') + char(widthSet) + QByteArray(10, '\0');
    body += le16(map80) + le16(map80);
    // Without map160 the element ends after the 80 MHz maps. The "cut off" row relies on this:
    // width set 0x0c but only 80 MHz maps.
    if (map160)
        body += le16(*map160) + le16(*map160);
    return extensionElement(35, body);
}

// EHT capabilities, optionally with 320 MHz in 6 GHz, and MCS and NSS sets of 3 bytes each
// (80 MHz, 160 MHz, 320 MHz as the HE width set and the 320 MHz bit call for them).
QByteArray ehtCapabilities(bool has320, const QByteArray &sets)
{
    // has320 sets 0x02 in the third body byte. The sets are appended as given, so the caller
    // decides how many 3-byte sets follow. A missing 320 MHz set is a case the rows test.
    return extensionElement(
        108, QByteArray(2, '\0') + char(has320 ? 0x02 : 0x00) + QByteArray(8, '\0') + sets);
}

// An MCS and NSS set with the same receive and transmit stream counts for MCS 0-9, 10-11, 12-13.
QByteArray ehtSet(int upTo9, int upTo11, int upTo13)
{
    // Shift binds tighter than |, so 2 becomes 0x22: the same stream count in both nibbles.
    const auto both = [](int streams) { return char(streams | streams << 4); };
    return QByteArray(1, both(upTo9)) + both(upTo11) + both(upTo13);
}

// EHT operation with its information (of the given width code) or without it.
QByteArray ehtOperation(std::optional<int> widthCode)
{
    // The four basic bytes are fixed. Without widthCode the leading byte is 0x00 and nothing
    // follows. With it the leading byte is 0x01 and the width code plus two more bytes follow.
    // Code 4 expects 320 MHz.
    const QByteArray basic = hex("22 22 22 22");
    if (!widthCode)
        return extensionElement(106, char(0x00) + basic);
    return extensionElement(106, char(0x01) + basic + char(*widthCode) + hex("27 2f"));
}

QByteArray ssidElement(const QByteArray &ssid)
{
    // Element ID 0 and a one-byte length taken from ssid.size(). A 33-byte SSID is therefore
    // encoded as given, which the oversize row needs.
    return char(0) + QByteArray(1, char(ssid.size())) + ssid;
}

// Each network gets the same BSSID, expected back as "a4:2b:b0:c1:d2:e3". signalMbm is in
// hundredths of a dBm: -5450 is -54.5 dBm, which restOfTheNetwork expects to round to -55. The
// capability defaults to ESS without privacy.
RawBss bssOn(int frequency, const QByteArray &elements, quint16 capability = kEss)
{
    RawBss bss;
    bss.bssid = hex("a4 2b b0 c1 d2 e3");
    bss.frequency = frequency;
    bss.signalMbm = -5450;
    bss.capability = capability;
    bss.informationElements = elements;
    return bss;
}

Kinds supportedKinds(const WifiNetwork &network)
{
    Kinds kinds;
    // Probes raw values 0 through 13 in ascending order, then Unknown. Every expected Kinds list
    // must therefore be written in enum order with Unknown last. Values above 13, other than
    // Unknown, are never probed.
    for (qint64 raw = 0; raw <= 13; ++raw)
        if (network.supportsSecurity(CWSecurity(raw)))
            kinds.append(CWSecurity(raw));
    if (network.supportsSecurity(CWSecurity::Unknown))
        kinds.append(CWSecurity::Unknown);
    return kinds;
}

Modes supportedModes(const WifiNetwork &network)
{
    Modes modes;
    // Probes ascending values up to Mode11be, so expected Modes lists must also be in enum order.
    for (qint64 raw = 0; raw <= qint64(CWPHYMode::Mode11be); ++raw)
        if (network.supportsPHYMode(CWPHYMode(raw)))
            modes.append(CWPHYMode(raw));
    return modes;
}

} // namespace

// QTest runs each slot once per row of its _data slot. QFETCH reads a column by name and must use
// exactly the type given to addColumn, which is why capability is stored as int and cast back.
class tst_BssParser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void securityKinds_data()
    {
        QTest::addColumn<QByteArray>("elements");
        QTest::addColumn<int>("capability");
        QTest::addColumn<Kinds>("kinds");
        QTest::addColumn<CWSecurity>("strongest");

        using S = CWSecurity;
        QTest::newRow("open") << QByteArray() << int(kEss) << Kinds {S::None} << S::None;
        // A privacy bit with no RSN or WPA element is read as WEP.
        QTest::newRow("WEP: privacy bit alone")
            << QByteArray() << int(kEssPrivacy) << Kinds {S::WEP} << S::WEP;
        QTest::newRow("WPA personal")
            << wpa(2) << int(kEssPrivacy) << Kinds {S::WPAPersonal, S::Personal} << S::WPAPersonal;
        QTest::newRow("WPA enterprise")
            << wpa(1) << int(kEssPrivacy) << Kinds {S::WPAEnterprise, S::Enterprise}
            << S::WPAEnterprise;
        QTest::newRow("WPA2 personal") << rsn(2) << int(kEssPrivacy)
                                       << Kinds {S::WPA2Personal, S::Personal} << S::WPA2Personal;
        // The extra SHA-256 and FT suites add no kind of their own. The network still lists just
        // WPA2Personal and Personal.
        QTest::newRow("WPA2 personal, SHA-256 and FT")
            << hex("30 18 01 00 00 0f ac 04 01 00 00 0f ac 04 02 00 00 0f ac 06 00 0f ac 04 00 00")
            << int(kEssPrivacy) << Kinds {S::WPA2Personal, S::Personal} << S::WPA2Personal;
        QTest::newRow("WPA2 enterprise")
            << rsn(1) << int(kEssPrivacy) << Kinds {S::WPA2Enterprise, S::Enterprise}
            << S::WPA2Enterprise;
        // When WPA and RSN carry the same AKM, the mixed kind ranks strongest, while the plain WPA
        // and WPA2 kinds stay supported. The enterprise row puts WPA first, so element order does
        // not matter.
        QTest::newRow("WPA and WPA2 personal mixed")
            << rsn(2) + wpa(2) << int(kEssPrivacy)
            << Kinds {S::WPAPersonal, S::WPAPersonalMixed, S::WPA2Personal, S::Personal}
            << S::WPAPersonalMixed;
        QTest::newRow("WPA and WPA2 enterprise mixed")
            << wpa(1) + rsn(1) << int(kEssPrivacy)
            << Kinds {S::WPAEnterprise, S::WPAEnterpriseMixed, S::WPA2Enterprise, S::Enterprise}
            << S::WPAEnterpriseMixed;
        // AKM 8 (SAE) with 0x00cc lists WPA3Personal but not WPA2Personal.
        QTest::newRow("WPA3 personal (SAE)")
            << rsn(8, 0x00cc) << int(kEssPrivacy) << Kinds {S::Personal, S::WPA3Personal}
            << S::WPA3Personal;
        // With both PSK and SAE suites, WPA2Personal, WPA3Personal and WPA3Transition are all
        // supported. WPA3Transition outranks the rest as strongest.
        QTest::newRow("WPA3 transition (PSK and SAE)")
            << hex("30 18 01 00 00 0f ac 04 01 00 00 0f ac 04 02 00 00 0f ac 02 00 0f ac 08 8c 00")
            << int(kEssPrivacy)
            << Kinds {S::WPA2Personal, S::Personal, S::WPA3Personal, S::WPA3Transition}
            << S::WPA3Transition;
        QTest::newRow("WPA3 enterprise 192-bit")
            << rsn(12, 0x00cc) << int(kEssPrivacy) << Kinds {S::Enterprise, S::WPA3Enterprise}
            << S::WPA3Enterprise;
        QTest::newRow("WPA3 enterprise: SHA-256 with protected frames required")
            << rsn(5, 0x00cc) << int(kEssPrivacy) << Kinds {S::Enterprise, S::WPA3Enterprise}
            << S::WPA3Enterprise;
        // Same AKM 5 as the row above, but 0x0080 lacks 0x0040, so the expectation drops to WPA2
        // enterprise.
        QTest::newRow("SHA-256 802.1X without protected frames is WPA2")
            << rsn(5, 0x0080) << int(kEssPrivacy) << Kinds {S::WPA2Enterprise, S::Enterprise}
            << S::WPA2Enterprise;
        // AKM 18 maps to no listed kind. The privacy bit is set, so Unknown is reported rather
        // than None.
        QTest::newRow("OWE only: protected, no kind of ours")
            << rsn(18, 0x00cc) << int(kEssPrivacy) << Kinds {S::Unknown} << S::Unknown;
        // The element ends after the group cipher. Absent suite lists default to 802.1X, giving
        // WPA2 enterprise.
        QTest::newRow("RSN without suite lists: 802.1X by default")
            << hex("30 06 01 00 00 0f ac 04") << int(kEssPrivacy)
            << Kinds {S::WPA2Enterprise, S::Enterprise} << S::WPA2Enterprise;
        // The whole element is dropped. Because an RSN element was present, the privacy bit gives
        // Unknown here, not WEP as in the element-less row.
        QTest::newRow("RSN whose AKM count runs past the element")
            << hex("30 14 01 00 00 0f ac 04 01 00 00 0f ac 04 09 00 00 0f ac 02 00 00")
            << int(kEssPrivacy) << Kinds {S::Unknown} << S::Unknown;
        // An unreadable version is handled the same way as a count that runs past the element:
        // Unknown.
        QTest::newRow("RSN of an unknown version")
            << hex("30 14 02 00 00 0f ac 04 01 00 00 0f ac 04 01 00 00 0f ac 02 00 00")
            << int(kEssPrivacy) << Kinds {S::Unknown} << S::Unknown;
        // A vendor element of another type must not be read as WPA. The capability carries no
        // privacy bit, so None is expected.
        QTest::newRow("vendor element of another kind is not WPA")
            << hex("dd 07 00 50 f2 02 01 01 00") << int(kEss) << Kinds {S::None} << S::None;
    }

    void securityKinds()
    {
        QFETCH(QByteArray, elements);
        QFETCH(int, capability);
        QFETCH(Kinds, kinds);
        QFETCH(CWSecurity, strongest);

        // Every security row uses 2437 MHz. Only the elements and the capability field vary.
        const WifiNetwork network = BssParser::parse(bssOn(2437, elements, quint16(capability)));
        QCOMPARE(supportedKinds(network), kinds);
        QCOMPARE(network.security(), strongest);
    }

    void modesAndWidth_data()
    {
        QTest::addColumn<int>("frequency");
        QTest::addColumn<QByteArray>("elements");
        QTest::addColumn<Modes>("modes");
        QTest::addColumn<int>("channel");
        QTest::addColumn<CWChannelBand>("band");
        QTest::addColumn<CWChannelWidth>("width");

        using M = CWPHYMode;
        using W = CWChannelWidth;
        const auto b2 = CWChannelBand::Band2GHz;
        const auto b5 = CWChannelBand::Band5GHz;
        const auto b6 = CWChannelBand::Band6GHz;
        const QByteArray ht = hex(kHtCapabilities);
        const QByteArray vht = hex(kVhtCapabilities);
        const QByteArray he = hex(kHeCapabilities);

        // The 2.4 GHz expectations agree with (f − 2407) / 5, e.g. 2412 → 1 and 2437 → 6. The
        // exception is 2484, which expects 14.
        QTest::newRow("802.11b") << 2412 << hex(kRatesB) << Modes {M::Mode11b} << 1 << b2
                                 << W::Width20MHz;
        QTest::newRow("802.11g only")
            << 2462 << hex(kRatesOfdm) << Modes {M::Mode11g} << 11 << b2 << W::Width20MHz;
        QTest::newRow("b/g with extended rates")
            << 2437 << hex(kRatesBg) << Modes {M::Mode11b, M::Mode11g} << 6 << b2 << W::Width20MHz;
        QTest::newRow("b/g/n 40 MHz above")
            << 2437 << hex(kRatesBg) + ht + htOperation(6, 0x05)
            << Modes {M::Mode11b, M::Mode11g, M::Mode11n} << 6 << b2 << W::Width40MHz;
        // Offset above, but without 0x04. 11n is still listed, yet the width stays 20 MHz.
        QTest::newRow("secondary channel without the width bit stays 20 MHz")
            << 2437 << hex(kRatesBg) + ht + htOperation(6, 0x01)
            << Modes {M::Mode11b, M::Mode11g, M::Mode11n} << 6 << b2 << W::Width20MHz;
        QTest::newRow("channel 14")
            << 2484 << hex(kRatesB) << Modes {M::Mode11b} << 14 << b2 << W::Width20MHz;
        // HE capabilities add 11ax on 2.4 GHz too. HT operation info 0x00 keeps 20 MHz.
        QTest::newRow("b/g/n/ax on 2.4 GHz")
            << 2412 << hex(kRatesBg) + ht + he + htOperation(1, 0x00)
            << Modes {M::Mode11b, M::Mode11g, M::Mode11n, M::Mode11ax} << 1 << b2 << W::Width20MHz;
        // On 2.4 GHz, VHT elements add neither 11ac nor a wider channel.
        QTest::newRow("VHT elements count for nothing on 2.4 GHz")
            << 2412 << hex(kRatesBg) + vht + vhtOperation(1, 42, 0)
            << Modes {M::Mode11b, M::Mode11g} << 1 << b2 << W::Width20MHz;
        // The 5 GHz expectations agree with (f − 5000) / 5: 5180 → 36, 5745 → 149.
        QTest::newRow("802.11a") << 5180 << hex(kRatesOfdm) << Modes {M::Mode11a} << 36 << b5
                                 << W::Width20MHz;
        // 0x07 is width plus offset below. The reported channel is the primary, 40, not the
        // centre.
        QTest::newRow("a/n 40 MHz below")
            << 5200 << hex(kRatesOfdm) + ht + htOperation(40, 0x07)
            << Modes {M::Mode11a, M::Mode11n} << 40 << b5 << W::Width40MHz;
        QTest::newRow("a/n/ac 80 MHz")
            << 5180 << hex(kRatesOfdm) + ht + vht + htOperation(36, 0x05) + vhtOperation(1, 42, 0)
            << Modes {M::Mode11a, M::Mode11n, M::Mode11ac} << 36 << b5 << W::Width80MHz;
        // Centre segments 42 and 50 differ by 8, which is read as one contiguous 160 MHz channel.
        QTest::newRow("160 MHz: second segment 8 channels apart")
            << 5180 << hex(kRatesOfdm) + ht + vht + htOperation(36, 0x05) + vhtOperation(1, 42, 50)
            << Modes {M::Mode11a, M::Mode11n, M::Mode11ac} << 36 << b5 << W::Width160MHz;
        // 106 − 42 = 64, so the segments are apart (80+80). That is reported as Width160MHz since
        // there is no separate value.
        QTest::newRow("80+80 MHz shown as 160")
            << 5180 << hex(kRatesOfdm) + ht + vht + htOperation(36, 0x05) + vhtOperation(1, 42, 106)
            << Modes {M::Mode11a, M::Mode11n, M::Mode11ac} << 36 << b5 << W::Width160MHz;
        QTest::newRow("deprecated 160 MHz code")
            << 5500 << hex(kRatesOfdm) + ht + vht + htOperation(100, 0x05) + vhtOperation(2, 114, 0)
            << Modes {M::Mode11a, M::Mode11n, M::Mode11ac} << 100 << b5 << W::Width160MHz;
        // VHT code 0 leaves the width to the HT operation, which says 40 MHz.
        QTest::newRow("VHT 20/40 code keeps the HT width")
            << 5745 << hex(kRatesOfdm) + ht + vht + htOperation(149, 0x05) + vhtOperation(0, 0, 0)
            << Modes {M::Mode11a, M::Mode11n, M::Mode11ac} << 149 << b5 << W::Width40MHz;
        QTest::newRow("a/n/ac/ax on 5 GHz")
            << 5745
            << hex(kRatesOfdm) + ht + vht + he + htOperation(149, 0x05) + vhtOperation(1, 155, 0)
            << Modes {M::Mode11a, M::Mode11n, M::Mode11ac, M::Mode11ax} << 149 << b5
            << W::Width80MHz;
        // The 6 GHz expectations agree with (f − 5950) / 5: 6115 → 33, 5975 → 5. The OFDM rates
        // add no 11a on 6 GHz.
        QTest::newRow("6 GHz, 160 MHz") << 6115 << hex(kRatesOfdm) + he + heOperationSixGigahertz(3)
                                        << Modes {M::Mode11ax} << 33 << b6 << W::Width160MHz;
        QTest::newRow("6 GHz, 80 MHz") << 5975 << he + heOperationSixGigahertz(2)
                                       << Modes {M::Mode11ax} << 5 << b6 << W::Width80MHz;
        // No 6 GHz operation information gives Width Unknown, not the 20 MHz fallback seen on 5
        // GHz.
        QTest::newRow("6 GHz without its operation information")
            << 5955 << he + hex("ff 07 24 00 00 00 01 fc ff") << Modes {M::Mode11ax} << 1 << b6
            << W::Unknown;
        // The information is flagged as present but the element is too short for it, so the width
        // is Unknown as well.
        QTest::newRow("6 GHz operation information cut short")
            << 5955 << he + hex("ff 0a 24 00 00 02 01 fc ff 21 03") << Modes {M::Mode11ax} << 1
            << b6 << W::Unknown;
        // A body of two bytes is too short, so no 11n is listed and only the rates count.
        QTest::newRow("HT capabilities too short are ignored")
            << 5180 << hex(kRatesOfdm) + hex("2d 02 ef 09") << Modes {M::Mode11a} << 36 << b5
            << W::Width20MHz;
    }

    void modesAndWidth()
    {
        QFETCH(int, frequency);
        QFETCH(QByteArray, elements);
        QFETCH(Modes, modes);
        QFETCH(int, channel);
        QFETCH(CWChannelBand, band);
        QFETCH(CWChannelWidth, width);

        const WifiNetwork network = BssParser::parse(bssOn(frequency, elements));
        QCOMPARE(supportedModes(network), modes);
        // QVERIFY returns from the slot on failure, so a missing channel fails the row before
        // wlanChannel is dereferenced.
        QVERIFY(network.wlanChannel);
        QCOMPARE(network.wlanChannel->channelNumber, channel);
        QCOMPARE(network.wlanChannel->channelBand, band);
        QCOMPARE(network.wlanChannel->channelWidth, width);
    }

    // Modes, width and the highest rates of HE and EHT access points: streams from the MCS maps,
    // the widest channel the capabilities name, the 0.8 µs guard interval.
    void highEfficiencyRates_data()
    {
        QTest::addColumn<int>("frequency");
        QTest::addColumn<QByteArray>("elements");
        QTest::addColumn<Modes>("modes");
        QTest::addColumn<int>("channel");
        QTest::addColumn<CWChannelWidth>("width");
        QTest::addColumn<QString>("heRate");
        QTest::addColumn<QString>("ehtRate");

        using M = CWPHYMode;
        using W = CWChannelWidth;
        const QByteArray ht = hex(kHtCapabilities);
        const QByteArray vht = hex(kVhtCapabilities);
        const QByteArray ofdm = hex(kRatesOfdm);
        // Gives 160 MHz operation through VHT on channel 36. Each row adds its own HE and EHT
        // capabilities on top.
        const QByteArray fiveGigahertz160 =
            ofdm + ht + vht + htOperation(36, 0x05) + vhtOperation(1, 42, 50);

        // 1201.0 Mbit/s is 2 × 600.5, for two streams of MCS 11 at 80 MHz.
        QTest::newRow("6 GHz HE, 80 MHz, 2 streams of MCS 11")
            << 5975 << heCapabilities(0x04, 0xfffa) + heOperationSixGigahertz(2)
            << Modes {M::Mode11ax} << 5 << W::Width80MHz << "1201.0"
            << "0.0";
        // The operating width is 20 MHz, yet heRate stays 1201.0: the rate follows the
        // capabilities, not the operation element.
        QTest::newRow("6 GHz channel 2, 20 MHz")
            << 5935 << heCapabilities(0x04, 0xfffa) + heOperationSixGigahertz(0)
            << Modes {M::Mode11ax} << 2 << W::Width20MHz << "1201.0"
            << "0.0";
        // Width set 0x02 gives 40 MHz on 2.4 GHz. 573.5 is for two streams of MCS 11.
        QTest::newRow("HE on 2.4 GHz, 40 MHz, 2 streams")
            << 2437 << hex(kRatesBg) + ht + heCapabilities(0x02, 0xfffa) + htOperation(6, 0x05)
            << Modes {M::Mode11b, M::Mode11g, M::Mode11n, M::Mode11ax} << 6 << W::Width40MHz
            << "573.5"
            << "0.0";
        // Map 0xfff5 limits both streams to MCS 9, so 960.8 replaces the 1201.0 of MCS 11.
        QTest::newRow("HE of MCS 9 only")
            << 5180 << ofdm + heCapabilities(0x04, 0xfff5) << Modes {M::Mode11a, M::Mode11ax} << 36
            << W::Width20MHz << "960.8"
            << "0.0";
        // The 160 MHz map counts. 4803.9 is four streams, four times the 1201.0 expected for two
        // streams at 80 MHz.
        QTest::newRow("HE 160 MHz, 4 streams")
            << 5180 << fiveGigahertz160 + heCapabilities(0x0c, 0xffaa, 0xffaa)
            << Modes {M::Mode11a, M::Mode11n, M::Mode11ac, M::Mode11ax} << 36 << W::Width160MHz
            << "4803.9"
            << "0.0";
        // The width set names 160 MHz but no 160 MHz map follows, so the 80 MHz figure 1201.0 is
        // used while the operating width is still 160.
        QTest::newRow("HE 160 MHz capability whose map is cut off counts 80 MHz")
            << 5180 << fiveGigahertz160 + heCapabilities(0x0c, 0xfffa)
            << Modes {M::Mode11a, M::Mode11n, M::Mode11ac, M::Mode11ax} << 36 << W::Width160MHz
            << "1201.0"
            << "0.0";
        // 5764.7 is two streams of MCS 13 at 320 MHz. heRate stays 2402.0, the two-stream MCS 11
        // rate at 160 MHz.
        QTest::newRow("6 GHz EHT, 320 MHz, 2 streams of MCS 13")
            << 6115
            << heCapabilities(0x0c, 0xfffa, 0xfffa) + heOperationSixGigahertz(3)
                + ehtCapabilities(true, ehtSet(2, 2, 2) + ehtSet(2, 2, 2) + ehtSet(2, 2, 2))
                + ehtOperation(4)
            << Modes {M::Mode11ax, M::Mode11be} << 33 << W::Width320MHz << "2402.0"
            << "5764.7";
        // Without EHT operation information, the width comes from the HE operation (code 3, 160
        // MHz), while the EHT rate still uses 320 MHz.
        QTest::newRow("6 GHz EHT without its operation information keeps the HE width")
            << 6115
            << heCapabilities(0x0c, 0xfffa, 0xfffa) + heOperationSixGigahertz(3)
                + ehtCapabilities(true, ehtSet(2, 2, 2) + ehtSet(2, 2, 2) + ehtSet(2, 2, 2))
                + ehtOperation(std::nullopt)
            << Modes {M::Mode11ax, M::Mode11be} << 33 << W::Width160MHz << "2402.0"
            << "5764.7";
        // Only one stream reaches MCS 12–13. Two streams of MCS 11 at 160 MHz (2402.0) beat one
        // stream of MCS 13, so ehtRate equals heRate.
        QTest::newRow("EHT on 5 GHz, 160 MHz, MCS 13 on one stream of two")
            << 5180
            << fiveGigahertz160 + heCapabilities(0x0c, 0xfffa, 0xfffa)
                + ehtCapabilities(false, ehtSet(2, 2, 1) + ehtSet(2, 2, 1))
            << Modes {M::Mode11a, M::Mode11n, M::Mode11ac, M::Mode11ax, M::Mode11be} << 36
            << W::Width160MHz << "2402.0"
            << "2402.0";
        // Only two sets follow despite the 320 MHz bit, so the 160 MHz set counts: 2882.4 is half
        // of the 320 MHz figure 5764.7.
        QTest::newRow("EHT 320 MHz set missing: 160 MHz counts")
            << 6115
            << heCapabilities(0x0c, 0xfffa, 0xfffa) + heOperationSixGigahertz(3)
                + ehtCapabilities(true, ehtSet(2, 2, 2) + ehtSet(2, 2, 2))
            << Modes {M::Mode11ax, M::Mode11be} << 33 << W::Width160MHz << "2402.0"
            << "2882.4";
    }

    void highEfficiencyRates()
    {
        QFETCH(int, frequency);
        QFETCH(QByteArray, elements);
        QFETCH(Modes, modes);
        QFETCH(int, channel);
        QFETCH(CWChannelWidth, width);
        QFETCH(QString, heRate);
        QFETCH(QString, ehtRate);

        const WifiNetwork network = BssParser::parse(bssOn(frequency, elements));
        QCOMPARE(supportedModes(network), modes);
        QVERIFY(network.wlanChannel);
        QCOMPARE(network.wlanChannel->channelNumber, channel);
        QCOMPARE(network.wlanChannel->channelWidth, width);
        // Rates are compared as text with one decimal, so they only need to agree after rounding
        // to 0.1. "0.0" means no rate of that family.
        QCOMPARE(QString::number(network.heMaxRate, 'f', 1), heRate);
        QCOMPARE(QString::number(network.ehtMaxRate, 'f', 1), ehtRate);
    }

    void frequenciesOutsideTheBandsHaveNoChannel()
    {
        // Each value lies just beside a band edge or far outside: 2411 below 2412, 2485 above
        // 2484, 4900 below 4920, 5927 above the 5 GHz channels but below 5935, and 7120 above
        // 7115. Without a channel, no mode is listed either, despite the OFDM rates.
        for (int frequency : {2400, 2411, 2485, 4900, 5927, 7120, 58320}) {
            const WifiNetwork network = BssParser::parse(bssOn(frequency, hex(kRatesOfdm)));
            QVERIFY2(!network.wlanChannel, QByteArray::number(frequency));
            QCOMPARE(network.phyModes, 0u);
        }
        // 5935 → 2 is a case that (f − 5950) / 5 does not give. 7115 → 233 follows from that
        // formula, and 4920 → 184 from (f − 4000) / 5.
        QCOMPARE(WifiChannel::fromFrequency(5935)->channelNumber, 2);
        QCOMPARE(WifiChannel::fromFrequency(7115)->channelNumber, 233);
        QCOMPARE(WifiChannel::fromFrequency(4920)->channelNumber, 184);
    }

    void hostileSsids_data()
    {
        QTest::addColumn<QByteArray>("ssid");
        QTest::addColumn<QString>("shown");

        // Markup and format characters come through unchanged. Nothing is escaped.
        QTest::newRow("markup") << QByteArray("<b>x</b>") << QStringLiteral("<b>x</b>");
        QTest::newRow("format string") << QByteArray("%n%s%p") << QStringLiteral("%n%s%p");
        // An embedded NUL is kept, so the string is three characters long.
        QTest::newRow("NUL inside") << QByteArray("a\0b", 3) << QString::fromUtf16(u"a\0b", 3);
        // Each invalid byte turns into one U+FFFD, and valid text around it is kept.
        QTest::newRow("invalid UTF-8")
            << QByteArray("caf\xc3 \xff\xfe") << QString::fromUtf16(u"caf\ufffd \ufffd\ufffd");
        QTest::newRow("right-to-left override") << QByteArray("\xe2\x80\xae"
                                                              "gnp.exe")
                                                << QString::fromUtf16(u"\u202egnp.exe");
        // 32 bytes, the longest SSID kept, is decoded in full.
        QTest::newRow("32 bytes") << QByteArray(32, 'w') << QString(32, u'w');
        // The three bytes left of a four-byte sequence yield three U+FFFD.
        QTest::newRow("emoji cut in the middle")
            << QByteArray("ok\xf0\x9f\x98") << QString::fromUtf16(u"ok\ufffd\ufffd\ufffd");
    }

    void hostileSsids()
    {
        QFETCH(QByteArray, ssid);
        QFETCH(QString, shown);

        // rsn(2) after the SSID checks that parsing continues past it. The capability has no
        // privacy bit, yet WPA2Personal is expected from the RSN element.
        const WifiNetwork network = BssParser::parse(bssOn(2412, ssidElement(ssid) + rsn(2)));
        QCOMPARE(network.ssidData, ssid);
        QCOMPARE(network.ssid, std::optional(shown));
        // The elements behind the SSID are still read.
        QVERIFY(network.supportsSecurity(CWSecurity::WPA2Personal));
    }

    void hiddenAndOversizedSsids_data()
    {
        QTest::addColumn<QByteArray>("elements");
        QTest::addColumn<QByteArray>("ssidData");

        // Empty and all-NUL SSIDs both give no ssid. The NUL bytes are still kept in ssidData. 33
        // bytes exceed the limit, so both are empty.
        QTest::newRow("empty SSID") << ssidElement({}) << QByteArray();
        QTest::newRow("zero bytes") << ssidElement(QByteArray(7, '\0')) << QByteArray(7, '\0');
        QTest::newRow("no SSID element") << hex(kRatesB) << QByteArray();
        QTest::newRow("33 bytes are skipped") << ssidElement(QByteArray(33, 'x')) << QByteArray();
    }

    void hiddenAndOversizedSsids()
    {
        QFETCH(QByteArray, elements);
        QFETCH(QByteArray, ssidData);

        const WifiNetwork network = BssParser::parse(bssOn(2412, elements));
        QCOMPARE(network.ssid, std::nullopt);
        QCOMPARE(network.ssidData, ssidData);
    }

    void brokenElementListsAreReadSafely_data()
    {
        QTest::addColumn<QByteArray>("elements");
        QTest::addColumn<std::optional<QString>>("ssid");
        QTest::addColumn<Kinds>("kinds");

        const std::optional<QString> home = QStringLiteral("home");
        // A truncated RSN at the end is ignored, but the SSID read before it survives. The
        // security is None since the capability has no privacy bit.
        QTest::newRow("element cut short at the end") << ssidElement("home")
                + hex("30 14 01 00 00 0f ac") << home << Kinds {CWSecurity::None};
        QTest::newRow("lone header byte at the end")
            << ssidElement("home") + hex("30") << home << Kinds {CWSecurity::None};
        // Later duplicates are skipped: the SSID stays "home".
        QTest::newRow("repeated SSID: the first wins")
            << ssidElement("home") + ssidElement("evil") << home << Kinds {CWSecurity::None};
        // The second RSN, with 802.1X, is ignored, so only personal kinds are listed.
        QTest::newRow("repeated RSN: the first wins") << ssidElement("home") + rsn(2)
                + rsn(1) << home << Kinds {CWSecurity::WPA2Personal, CWSecurity::Personal};
        // An extension element with no extension ID byte is skipped, and the SSID after it is
        // still read.
        QTest::newRow("empty extension element")
            << hex("ff 00") + ssidElement("home") << home << Kinds {CWSecurity::None};
        // The SSID element claims 255 bytes but none follow, so no ssid is produced.
        QTest::newRow("nothing but a length")
            << hex("00 ff") << std::optional<QString>() << Kinds {CWSecurity::None};
    }

    void brokenElementListsAreReadSafely()
    {
        QFETCH(QByteArray, elements);
        QFETCH(std::optional<QString>, ssid);
        QFETCH(Kinds, kinds);

        const WifiNetwork network = BssParser::parse(bssOn(2412, elements));
        QCOMPARE(network.ssid, ssid);
        QCOMPARE(supportedKinds(network), kinds);
    }

    void restOfTheNetwork()
    {
        // Capability 0x0002 carries no ESS bit, and the network is expected to be IBSS.
        RawBss bss = bssOn(5180, hex("07 06 64 65 20 24 04 17") + ssidElement("home"), 0x0002);
        bss.beaconInterval = 100;
        // SurveyNoise pairs a frequency with a noise value in dBm. Only the 5180 entry matches
        // this network.
        const WifiNetwork network = BssParser::parse(bss, SurveyNoise {{5180, -92}, {2412, -95}});
        QCOMPARE(network.bssid, std::optional(QStringLiteral("a4:2b:b0:c1:d2:e3")));
        QCOMPARE(network.countryCode, std::optional(QStringLiteral("DE")));
        QCOMPARE(network.rssiValue, std::optional(-55)); // -54.5 dBm rounds away from zero
        QCOMPARE(network.noiseMeasurement, std::optional(-92));
        QCOMPARE(network.beaconInterval, std::optional(100));
        QVERIFY(network.ibss);

        RawBss unknown;
        // A three-byte BSSID gives no address string. The frequency and signal stay at their
        // defaults, giving no channel, RSSI or noise.
        unknown.bssid = hex("a4 2b b0");
        unknown.informationElements = hex("07 03 31 32 20");
        const WifiNetwork bare = BssParser::parse(unknown);
        QCOMPARE(bare.bssid, std::nullopt);
        QCOMPARE(bare.countryCode, std::nullopt); // "12" is no country
        QCOMPARE(bare.rssiValue, std::nullopt);
        QCOMPARE(bare.noiseMeasurement, std::nullopt);
        QCOMPARE(bare.wlanChannel, std::nullopt);
        QVERIFY(!bare.ibss);
    }

    void joinedLink_data()
    {
        QTest::addColumn<int>("frequency");
        QTest::addColumn<RateFamily>("family");
        QTest::addColumn<int>("bitrate");
        QTest::addColumn<std::optional<CWPHYMode>>("mode");
        QTest::addColumn<int>("nl80211Width");
        QTest::addColumn<CWChannelWidth>("width");

        using M = std::optional<CWPHYMode>;
        using W = CWChannelWidth;
        // nl80211Width is the kernel's channel-width code. The rows expect 0 and 1 → 20 MHz, 2 →
        // 40, 3 → 80, 5 → 160, 13 → 320, and 8 → Unknown. Bitrates are in 100 kbit/s: 12010 →
        // 1201.0 Mbit/s.
        QTest::newRow("HE") << 5180 << RateFamily::HE << 12010 << M(CWPHYMode::Mode11ax) << 3
                            << W::Width80MHz;
        QTest::newRow("VHT") << 5180 << RateFamily::VHT << 8667 << M(CWPHYMode::Mode11ac) << 5
                             << W::Width160MHz;
        QTest::newRow("HT") << 2437 << RateFamily::HT << 1444 << M(CWPHYMode::Mode11n) << 2
                            << W::Width40MHz;
        // Legacy rates pick the mode from rate and band: 11 Mbit/s on 2.4 GHz → 11b, 54 → 11g, and
        // any legacy rate on 5 GHz → 11a.
        QTest::newRow("legacy 11 Mbit/s on 2.4 GHz")
            << 2437 << RateFamily::Legacy << 110 << M(CWPHYMode::Mode11b) << 0 << W::Width20MHz;
        QTest::newRow("legacy 54 Mbit/s on 2.4 GHz")
            << 2437 << RateFamily::Legacy << 540 << M(CWPHYMode::Mode11g) << 1 << W::Width20MHz;
        QTest::newRow("legacy on 5 GHz")
            << 5180 << RateFamily::Legacy << 240 << M(CWPHYMode::Mode11a) << 8 << W::Unknown;
        QTest::newRow("EHT 320 MHz on 6 GHz")
            << 6115 << RateFamily::EHT << 57647 << M(CWPHYMode::Mode11be) << 13 << W::Width320MHz;
    }

    void joinedLink()
    {
        QFETCH(int, frequency);
        QFETCH(RateFamily, family);
        QFETCH(int, bitrate);
        QFETCH(std::optional<CWPHYMode>, mode);
        QFETCH(int, nl80211Width);
        QFETCH(CWChannelWidth, width);

        RawLink raw;
        raw.bssid = hex("a4 2b b0 c1 d2 e3");
        raw.frequency = frequency;
        raw.channelWidth = nl80211Width;
        raw.signalDbm = -48;
        raw.txBitrate = bitrate;
        raw.txFamily = family;
        // With std::nullopt as the BSS, the link is built from the interface record alone.
        const WifiLink link = BssParser::parseLink(raw, std::nullopt);
        QCOMPARE(link.activePHYMode, mode);
        QVERIFY(link.wlanChannel);
        QCOMPARE(link.wlanChannel->channelWidth, width);
        QCOMPARE(link.transmitRate, std::optional(bitrate / 10.0));
        QCOMPARE(link.rssiValue, std::optional(-48));
        QCOMPARE(link.bssid, std::optional(QStringLiteral("a4:2b:b0:c1:d2:e3")));
    }

    void joinedLinkTakesWhatTheBssAdds()
    {
        // The scanned BSS provides what RawLink lacks here: SSID, country element, SAE security
        // and the VHT 80 MHz width.
        const RawBss joined =
            bssOn(5180,
                  ssidElement("home") + hex("07 03 64 65 20") + hex(kRatesOfdm)
                      + hex(kHtCapabilities) + hex(kVhtCapabilities) + rsn(8, 0xcc)
                      + htOperation(36, 0x05) + vhtOperation(1, 42, 0),
                  kEssPrivacy);
        RawLink raw;
        raw.bssid = joined.bssid;
        raw.frequency = 5180;
        raw.regulatoryCountry = "FR";
        // raw has no channel width or bitrate, so the width comes from the BSS and transmitRate
        // and activePHYMode stay empty.
        WifiLink link = BssParser::parseLink(raw, joined, SurveyNoise {{5180, -90}});
        QCOMPARE(link.ssid, std::optional(QStringLiteral("home")));
        QCOMPARE(link.ssidData, QByteArray("home"));
        QCOMPARE(link.security, std::optional(CWSecurity::WPA3Personal));
        QCOMPARE(link.countryCode, std::optional(QStringLiteral("DE"))); // the AP's word first
        QCOMPARE(link.noiseMeasurement, std::optional(-90));
        QCOMPARE(
            link.wlanChannel,
            std::optional(WifiChannel {36, CWChannelBand::Band5GHz, CWChannelWidth::Width80MHz}));
        QCOMPARE(link.transmitRate, std::nullopt);
        QCOMPARE(link.activePHYMode, std::nullopt);

        // The interface's own records win over the beacon's.
        raw.ssid = "home-5G";
        raw.channelWidth = 5; // 160 MHz
        // Without a SurveyNoise argument no noise is set, even though the frequency is unchanged.
        link = BssParser::parseLink(raw, joined);
        QCOMPARE(link.ssid, std::optional(QStringLiteral("home-5G")));
        QCOMPARE(link.wlanChannel->channelWidth, CWChannelWidth::Width160MHz);
        QCOMPARE(link.noiseMeasurement, std::nullopt);
    }

    void linkCountryFromTheRegulatoryDomain_data()
    {
        QTest::addColumn<QByteArray>("alpha2");
        QTest::addColumn<std::optional<QString>>("country");

        // The lower-case code is upper-cased. "00", "99" and an empty code give no country. The
        // BSS has no country element, so the regulatory domain decides, and with no privacy bit
        // and no RSN the security is None.
        QTest::newRow("country") << QByteArray("de") << std::optional(QStringLiteral("DE"));
        QTest::newRow("world") << QByteArray("00") << std::optional<QString>();
        QTest::newRow("custom") << QByteArray("99") << std::optional<QString>();
        QTest::newRow("none") << QByteArray() << std::optional<QString>();
    }

    void linkCountryFromTheRegulatoryDomain()
    {
        QFETCH(QByteArray, alpha2);
        QFETCH(std::optional<QString>, country);

        RawLink raw;
        raw.regulatoryCountry = alpha2;
        raw.frequency = 2412;
        const WifiLink link = BssParser::parseLink(raw, bssOn(2412, ssidElement("x")));
        QCOMPARE(link.countryCode, country);
        QCOMPARE(link.security, std::optional(CWSecurity::None));
    }
};

// QTEST_GUILESS_MAIN runs the slots without a GUI application. The moc include is needed because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(tst_BssParser)
#include "tst_BssParser.moc"
