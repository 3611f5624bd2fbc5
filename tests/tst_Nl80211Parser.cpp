// SPDX-License-Identifier: GPL-3.0-or-later
#include "Wifi/BssParser.h"
#include "Wifi/Nl80211Parser.h"

#include <QTest>

#include <linux/nl80211.h>

using namespace Linkpace;

namespace {

// Builds netlink attributes and messages byte by byte, as the kernel lays them out (host byte
// order, 4-byte alignment), so the parser is tested without a socket or libnl.
QByteArray attribute(int type, const QByteArray &value)
{
    // The length field counts the 4-byte header plus the value but not the padding. For example, a
    // 6-byte BSSID gives length 10 and is then padded with two zero bytes to 12. The fields are
    // copied from memory, so they are in host byte order.
    QByteArray out;
    const quint16 length = quint16(4 + value.size());
    out.append(reinterpret_cast<const char *>(&length), 2);
    const quint16 rawType = quint16(type);
    out.append(reinterpret_cast<const char *>(&rawType), 2);
    out.append(value);
    while (out.size() % 4)
        out.append('\0');
    return out;
}

// Copies a scalar's raw bytes, so the chosen type (quint16, quint32, qint8 and so on) sets the
// attribute's length. wrongSizedValuesReadAsAbsent relies on this.
template<class T> QByteArray attribute(int type, T value)
{
    return attribute(type, QByteArray(reinterpret_cast<const char *>(&value), sizeof value));
}

// Sets the nested flag bit on the type. The children are already padded, so joining them gives an
// aligned value.
QByteArray nested(int type, const QList<QByteArray> &children)
{
    return attribute(type | 0x8000 /* NLA_F_NESTED */, children.join());
}

// A 16-byte netlink header and a 4-byte generic header come before the body, and the length counts
// all three. For example, a body of one IFINDEX attribute (8 bytes) gives 28. The command is the
// byte at offset 16.
QByteArray message(int command, const QList<QByteArray> &attributes)
{
    const QByteArray body = attributes.join();
    QByteArray out;
    const quint32 length = quint32(16 + 4 + body.size());
    out.append(reinterpret_cast<const char *>(&length), 4);
    out.append(QByteArray::fromHex("1c00 0200 01000000 00000000")); // type, flags, seq, port
    out.append(char(command));
    out.append(QByteArray::fromHex("01 0000")); // version, reserved
    out.append(body);
    return out;
}

const QByteArray kBssid = QByteArray::fromHex("3c3786102031");
// Kept different from kBeaconElements so the tests can tell which element list the parser kept.
const QByteArray kProbeElements = QByteArray::fromHex("000d4c696e646772656e2d486f6d65"
                                                      "0301"
                                                      "24");
const QByteArray kBeaconElements = QByteArray::fromHex("0000");

// IFINDEX is always the first attribute here, at offset 20, and the BSS nest follows it. With one
// BSSID attribute the body is 8 + 16 bytes and the message is 44 bytes long.
QByteArray scanMessage(const QList<QByteArray> &bss)
{
    return message(NL80211_CMD_NEW_SCAN_RESULTS,
                   {attribute(NL80211_ATTR_IFINDEX, quint32(3)), nested(NL80211_ATTR_BSS, bss)});
}

} // namespace

class tst_Nl80211Parser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The BSS status ASSOCIATED sets associated. Signal is in hundredths of dBm, so -5400 mBm
    // becomes an RSSI of -54. The 5180 MHz frequency is read as channel 36, and the six BSSID
    // bytes are shown as colon-separated lower-case hex.
    void scanResult()
    {
        const QByteArray bytes = scanMessage({
            attribute(NL80211_BSS_BSSID, kBssid),
            attribute(NL80211_BSS_FREQUENCY, quint32(5180)),
            attribute(NL80211_BSS_TSF, quint64(123456789)),
            attribute(NL80211_BSS_BEACON_INTERVAL, quint16(100)),
            attribute(NL80211_BSS_CAPABILITY, quint16(0x0411)),
            attribute(NL80211_BSS_INFORMATION_ELEMENTS, kProbeElements),
            attribute(NL80211_BSS_SIGNAL_MBM, qint32(-5400)),
            attribute(NL80211_BSS_STATUS, quint32(NL80211_BSS_STATUS_ASSOCIATED)),
            attribute(NL80211_BSS_BEACON_IES, kBeaconElements),
        });
        QCOMPARE(Nl80211Parser::command(bytes), std::optional(int(NL80211_CMD_NEW_SCAN_RESULTS)));
        QCOMPARE(Nl80211Parser::interfaceIndex(bytes), std::optional(3));
        const auto bss = Nl80211Parser::scanResult(bytes);
        QVERIFY(bss);
        QCOMPARE(bss->bssid, kBssid);
        QCOMPARE(bss->frequency, std::optional(5180));
        QCOMPARE(bss->signalMbm, std::optional(-5400));
        QCOMPARE(bss->capability, quint16(0x0411));
        QCOMPARE(bss->beaconInterval, std::optional(100));
        QCOMPARE(bss->informationElements,
                 kProbeElements); // the probe response's, not the beacon's
        QVERIFY(bss->associated);

        const WifiNetwork network = BssParser::parse(*bss);
        QCOMPARE(network.ssid, std::optional(QStringLiteral("Lindgren-Home")));
        QCOMPARE(network.bssid, std::optional(QStringLiteral("3c:37:86:10:20:31")));
        QCOMPARE(network.wlanChannel->channelNumber, 36);
        QCOMPARE(network.rssiValue, std::optional(-54));
    }

    // Without a probe-response list, the beacon list is used. AUTHENTICATED does not count as
    // associated, and missing frequency and signal read as nullopt.
    void beaconElementsWhenNoOthers()
    {
        const auto bss = Nl80211Parser::scanResult(scanMessage({
            attribute(NL80211_BSS_BSSID, kBssid),
            attribute(NL80211_BSS_BEACON_IES, kBeaconElements),
            attribute(NL80211_BSS_STATUS, quint32(NL80211_BSS_STATUS_AUTHENTICATED)),
        }));
        QVERIFY(bss);
        QCOMPARE(bss->informationElements, kBeaconElements);
        QVERIFY(!bss->associated);
        QCOMPARE(bss->frequency, std::nullopt);
        QCOMPARE(bss->signalMbm, std::nullopt);
    }

    // Traced on the 44-byte good message: dropping 4 bytes leaves 40 while the header still says
    // 44. Keeping 18 bytes cuts into the 20 header bytes. The replaced length field reads as 8 on
    // a little-endian host, which is below the headers. An empty array has no header at all.
    void brokenMessages_data()
    {
        QTest::addColumn<QByteArray>("bytes");

        const QByteArray good = scanMessage({attribute(NL80211_BSS_BSSID, kBssid)});
        QTest::newRow("no BSS") << message(NL80211_CMD_NEW_SCAN_RESULTS,
                                           {attribute(NL80211_ATTR_IFINDEX, quint32(3))});
        QTest::newRow("BSSID of 5 bytes")
            << scanMessage({attribute(NL80211_BSS_BSSID, kBssid.left(5))});
        QTest::newRow("length beyond the bytes") << good.left(good.size() - 4);
        QTest::newRow("headers only, cut") << good.left(18);
        QTest::newRow("length below the headers") << QByteArray::fromHex("08000000") + good.mid(4);
        QTest::newRow("empty") << QByteArray();
        // The BSS attribute claims more than its message holds: the level ends there.
        QByteArray overrun = good;
        // Byte 20 is the first byte of the first attribute's length field (its low byte on a
        // little-endian host). A value of 127 reaches beyond the 24 body bytes.
        overrun[20] = char(0x7f);
        QTest::newRow("attribute past the end") << overrun;
        QByteArray tiny = good;
        // A length of 2 is smaller than the 4-byte attribute header itself.
        tiny[20] = char(2);
        QTest::newRow("attribute shorter than its header") << tiny;
    }

    void brokenMessages()
    {
        QFETCH(QByteArray, bytes);
        QCOMPARE(Nl80211Parser::scanResult(bytes), std::nullopt);
    }

    // A 2-byte frequency and an 8-byte signal are not the 4-byte size expected, so both read as
    // absent. The later, correctly sized frequency does not replace them, because only the first
    // occurrence of a type counts.
    void wrongSizedValuesReadAsAbsent()
    {
        const auto bss = Nl80211Parser::scanResult(scanMessage({
            attribute(NL80211_BSS_BSSID, kBssid), attribute(NL80211_BSS_FREQUENCY, quint16(2412)),
            attribute(NL80211_BSS_SIGNAL_MBM, quint64(1)),
            attribute(NL80211_BSS_FREQUENCY, quint32(5180)), // a repeat is ignored
        }));
        QVERIFY(bss);
        QCOMPARE(bss->frequency, std::nullopt);
        QCOMPARE(bss->signalMbm, std::nullopt);
    }

    void interfaceRecord()
    {
        // The interface name is sent with its trailing NUL, and the parsed name comes back without
        // it.
        const auto record = Nl80211Parser::interface(
            message(NL80211_CMD_NEW_INTERFACE,
                    {attribute(NL80211_ATTR_IFINDEX, quint32(4)),
                     attribute(NL80211_ATTR_IFNAME, QByteArray("wlp3s0\0", 7)),
                     attribute(NL80211_ATTR_WIPHY, quint32(0)),
                     attribute(NL80211_ATTR_IFTYPE, quint32(NL80211_IFTYPE_STATION)),
                     attribute(NL80211_ATTR_MAC, QByteArray::fromHex("026c70000001")),
                     attribute(NL80211_ATTR_SSID, QByteArray("Lindgren-Home")),
                     attribute(NL80211_ATTR_WIPHY_FREQ, quint32(5180)),
                     attribute(NL80211_ATTR_CHANNEL_WIDTH, quint32(NL80211_CHAN_WIDTH_80))}));
        QVERIFY(record);
        QCOMPARE(record->index, 4);
        QCOMPARE(record->name, QStringLiteral("wlp3s0"));
        QCOMPARE(record->type, int(NL80211_IFTYPE_STATION));
        QCOMPARE(record->macAddress, QByteArray::fromHex("026c70000001"));
        QCOMPARE(record->ssid, QByteArray("Lindgren-Home"));
        QCOMPARE(record->frequency, std::optional(5180));
        QCOMPARE(record->channelWidth, std::optional(int(NL80211_CHAN_WIDTH_80)));

        const auto idle =
            Nl80211Parser::interface(message(NL80211_CMD_NEW_INTERFACE,
                                             {attribute(NL80211_ATTR_IFINDEX, quint32(4)),
                                              attribute(NL80211_ATTR_SSID, QByteArray(33, 'x'))}));
        QVERIFY(idle);
        // 33 bytes is one past the 32-byte SSID maximum, so the value reads as empty instead of
        // being cut.
        QVERIFY(idle->ssid.isEmpty()); // longer than any SSID
        QCOMPARE(idle->frequency, std::nullopt);
        // A message with no attributes, not even an interface index, yields no record.
        QCOMPARE(Nl80211Parser::interface(message(NL80211_CMD_NEW_INTERFACE, {})), std::nullopt);
    }

    // Bitrates are in units of 100 kbit/s, so 8667 means 866.7 Mbit/s. The MCS attribute present
    // chooses the family. The HT row carries only the 16-bit rate, a rate with no MCS attribute is
    // Legacy, and an empty nest gives no bitrate and Legacy.
    void stationRecord_data()
    {
        QTest::addColumn<QByteArray>("rate");
        QTest::addColumn<std::optional<int>>("bitrate");
        QTest::addColumn<RateFamily>("family");

        using B = std::optional<int>;
        const QByteArray bitrate32 = attribute(NL80211_RATE_INFO_BITRATE32, quint32(8667));
        QTest::newRow("VHT") << bitrate32 + attribute(NL80211_RATE_INFO_VHT_MCS, quint8(9))
                + attribute(NL80211_RATE_INFO_VHT_NSS, quint8(2))
                             << B(8667) << RateFamily::VHT;
        QTest::newRow("HE") << bitrate32 + attribute(NL80211_RATE_INFO_HE_MCS, quint8(11))
                            << B(8667) << RateFamily::HE;
        QTest::newRow("EHT") << bitrate32 + attribute(NL80211_RATE_INFO_EHT_MCS, quint8(13))
                             << B(8667) << RateFamily::EHT;
        QTest::newRow("HT, 16-bit rate only") << attribute(NL80211_RATE_INFO_BITRATE, quint16(1444))
                + attribute(NL80211_RATE_INFO_MCS, quint8(15))
                                              << B(1444) << RateFamily::HT;
        QTest::newRow("legacy") << attribute(NL80211_RATE_INFO_BITRATE32, quint32(540)) << B(540)
                                << RateFamily::Legacy;
        QTest::newRow("no rate") << QByteArray() << B() << RateFamily::Legacy;
    }

    void stationRecord()
    {
        QFETCH(QByteArray, rate);
        QFETCH(std::optional<int>, bitrate);
        QFETCH(RateFamily, family);

        // The rate attributes of each row go inside TX_BITRATE, which sits inside STA_INFO. The
        // signal is a single signed byte.
        const auto record = Nl80211Parser::station(message(
            NL80211_CMD_NEW_STATION,
            {attribute(NL80211_ATTR_IFINDEX, quint32(4)), attribute(NL80211_ATTR_MAC, kBssid),
             nested(NL80211_ATTR_STA_INFO,
                    {attribute(NL80211_STA_INFO_INACTIVE_TIME, quint32(20)),
                     attribute(NL80211_STA_INFO_SIGNAL, qint8(-52)),
                     nested(NL80211_STA_INFO_TX_BITRATE, {rate})})}));
        QVERIFY(record);
        QCOMPARE(record->macAddress, kBssid);
        QCOMPARE(record->signalDbm, std::optional(-52));
        QCOMPARE(record->txBitrate, bitrate);
        QCOMPARE(record->txFamily, family);
    }

    void surveyAndRegulatoryDomain()
    {
        const auto inUse = Nl80211Parser::survey(
            message(NL80211_CMD_NEW_SURVEY_RESULTS,
                    {attribute(NL80211_ATTR_IFINDEX, quint32(4)),
                     nested(NL80211_ATTR_SURVEY_INFO,
                            {attribute(NL80211_SURVEY_INFO_FREQUENCY, quint32(5180)),
                             attribute(NL80211_SURVEY_INFO_NOISE, qint8(-92)),
                             attribute(NL80211_SURVEY_INFO_IN_USE, QByteArray())})}));
        QVERIFY(inUse);
        QCOMPARE(inUse->frequency, 5180);
        QCOMPARE(inUse->noiseDbm, std::optional(-92));
        QVERIFY(inUse->inUse);

        // This survey has no interface index and no noise attribute, yet it still parses; inUse
        // stays false without the flag.
        const auto quiet = Nl80211Parser::survey(
            message(NL80211_CMD_NEW_SURVEY_RESULTS,
                    {nested(NL80211_ATTR_SURVEY_INFO,
                            {attribute(NL80211_SURVEY_INFO_FREQUENCY, quint32(2412))})}));
        QVERIFY(quiet);
        QCOMPARE(quiet->noiseDbm, std::nullopt);
        QVERIFY(!quiet->inUse);

        // The trailing NUL of the two-letter code is dropped. Without the attribute, the result is
        // an empty array.
        QCOMPARE(
            Nl80211Parser::regulatoryCountry(message(
                NL80211_CMD_GET_REG, {attribute(NL80211_ATTR_REG_ALPHA2, QByteArray("DE\0", 3))})),
            QByteArray("DE"));
        QCOMPARE(Nl80211Parser::regulatoryCountry(message(NL80211_CMD_GET_REG, {})), QByteArray());
    }

    void events()
    {
        const QByteArray roam = message(NL80211_CMD_ROAM,
                                        {attribute(NL80211_ATTR_WIPHY, quint32(0)),
                                         attribute(NL80211_ATTR_IFINDEX, quint32(4)),
                                         attribute(NL80211_ATTR_MAC, kBssid)});
        QCOMPARE(Nl80211Parser::command(roam), std::optional(int(NL80211_CMD_ROAM)));
        QCOMPARE(Nl80211Parser::interfaceIndex(roam), std::optional(4));
        QCOMPARE(Nl80211Parser::interfaceIndex(message(NL80211_CMD_DISCONNECT, {})), std::nullopt);
        // 19 bytes stop before the byte at offset 16 plus the rest of the generic header is
        // complete, so no command is read.
        QCOMPARE(Nl80211Parser::command(roam.left(19)), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(tst_Nl80211Parser)
#include "tst_Nl80211Parser.moc"
