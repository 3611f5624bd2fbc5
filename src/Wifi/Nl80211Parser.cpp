// SPDX-License-Identifier: GPL-3.0-or-later
#include "Nl80211Parser.h"

#include <QHash>

#include <linux/netlink.h>
#include <linux/nl80211.h>

#include <cstring>
#include <limits>

namespace Linkpace::Nl80211Parser {

namespace {

// The sizes of the netlink header (struct nlmsghdr), the generic netlink header (command, version
// and a reserved u16) and an attribute header (u16 length, then u16 type).
constexpr qsizetype kNetlinkHeader = 16;
constexpr qsizetype kGenericHeader = 4;
constexpr qsizetype kAttributeHeader = 4;

// Copying with memcpy lets a value be read at any offset in the byte array, aligned or not. The
// value is read in host byte order, as netlink uses.
template<class T> T readNative(const char *data)
{
    T value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

// The attributes of one level, by type: the first of a type wins. An attribute whose length
// is below its header or beyond what is left ends the level.
using Attributes = QHash<int, QByteArray>;

// Each attribute's length counts its own 4-byte header, and the next attribute starts at that
// length rounded up to 4. For example, a length of 6 (2 bytes of value) moves the offset by 8.
// Fewer than 4 bytes left end the walk.
Attributes splitAttributes(const QByteArray &data)
{
    Attributes attributes;
    qsizetype offset = 0;
    while (data.size() - offset >= kAttributeHeader) {
        const auto length = qsizetype(readNative<quint16>(data.constData() + offset));
        // The mask strips the nested and byte-order flag bits, so a nested attribute is found
        // under its plain type.
        const int type = readNative<quint16>(data.constData() + offset + 2) & NLA_TYPE_MASK;
        if (length < kAttributeHeader || length > data.size() - offset)
            break;
        if (!attributes.contains(type))
            attributes.insert(type, data.mid(offset + kAttributeHeader, length - kAttributeHeader));
        // When the last attribute lacks its padding, the offset passes the end. The negative
        // remainder then stops the loop.
        offset += NLA_ALIGN(length);
    }
    return attributes;
}

// The payload of a generic netlink message; absent when the headers do not hold together.
std::optional<QByteArray> payload(const QByteArray &message)
{
    // The first u32 of the message is nlmsg_len. It must cover both headers and lie within what
    // was received. Bytes after it are not read.
    if (message.size() < kNetlinkHeader + kGenericHeader)
        return std::nullopt;
    const auto length = qsizetype(readNative<quint32>(message.constData()));
    if (length < kNetlinkHeader + kGenericHeader || length > message.size())
        return std::nullopt;
    // For example, an nlmsg_len of 36 gives a 16-byte attribute area starting at offset 20.
    return message.mid(kNetlinkHeader + kGenericHeader, length - kNetlinkHeader - kGenericHeader);
}

std::optional<Attributes> topLevel(const QByteArray &message)
{
    const auto body = payload(message);
    if (!body)
        return std::nullopt;
    return splitAttributes(*body);
}

// Fixed-size values: present only with exactly (or, for strings, at least) their size.
template<class T> std::optional<T> fixed(const Attributes &attributes, int type)
{
    // The size must match exactly. A u16 attribute sent as 4 bytes reads as absent rather than
    // being truncated.
    const auto it = attributes.constFind(type);
    if (it == attributes.cend() || it->size() != qsizetype(sizeof(T)))
        return std::nullopt;
    return readNative<T>(it->constData());
}

std::optional<int> s8(const Attributes &a, int type)
{
    const auto v = fixed<qint8>(a, type);
    return v ? std::optional<int>(*v) : std::nullopt;
}
std::optional<int> u16(const Attributes &a, int type)
{
    const auto v = fixed<quint16>(a, type);
    return v ? std::optional<int>(*v) : std::nullopt;
}
// u32 values that fit an int (frequencies, indices, bit rates); larger ones read as absent.
std::optional<int> u32(const Attributes &a, int type)
{
    const auto v = fixed<quint32>(a, type);
    // For example, 0x80000000 is above INT_MAX and reads as absent rather than turning negative.
    return v && *v <= quint32(std::numeric_limits<int>::max()) ? std::optional<int>(int(*v))
                                                               : std::nullopt;
}
std::optional<int> s32(const Attributes &a, int type)
{
    const auto v = fixed<qint32>(a, type);
    return v ? std::optional<int>(*v) : std::nullopt;
}

// The value is cut at its first NUL, or kept whole when it has none. A missing attribute gives an
// empty array.
QByteArray string(const Attributes &a, int type)
{
    const QByteArray value = a.value(type);
    const qsizetype end = value.indexOf('\0');
    return end < 0 ? value : value.left(end);
}

// Any length but 6 gives an empty array, and callers reject a record on that.
QByteArray mac(const Attributes &a, int type)
{
    const QByteArray value = a.value(type);
    return value.size() == 6 ? value : QByteArray();
}

} // namespace

// The command is the first byte of the generic header, just after the 16-byte netlink header.
// payload() has already checked that both headers fit.
std::optional<int> command(const QByteArray &message)
{
    if (!payload(message))
        return std::nullopt;
    return quint8(message[kNetlinkHeader]);
}

std::optional<InterfaceRecord> interface(const QByteArray &message)
{
    const auto attributes = topLevel(message);
    if (!attributes)
        return std::nullopt;
    // The interface index is the only required field. Every other field may be missing, and the
    // type then falls back to NL80211_IFTYPE_UNSPECIFIED.
    const auto index = u32(*attributes, NL80211_ATTR_IFINDEX);
    if (!index)
        return std::nullopt;
    InterfaceRecord record;
    record.index = *index;
    record.name = QString::fromUtf8(string(*attributes, NL80211_ATTR_IFNAME));
    record.type = u32(*attributes, NL80211_ATTR_IFTYPE).value_or(NL80211_IFTYPE_UNSPECIFIED);
    record.macAddress = mac(*attributes, NL80211_ATTR_MAC);
    record.frequency = u32(*attributes, NL80211_ATTR_WIPHY_FREQ);
    record.channelWidth = u32(*attributes, NL80211_ATTR_CHANNEL_WIDTH);
    // An SSID longer than the 32-byte 802.11 limit leaves the field empty.
    const QByteArray ssid = attributes->value(NL80211_ATTR_SSID);
    if (ssid.size() <= 32)
        record.ssid = ssid;
    return record;
}

std::optional<StationRecord> station(const QByteArray &message)
{
    const auto attributes = topLevel(message);
    if (!attributes)
        return std::nullopt;
    StationRecord record;
    record.macAddress = mac(*attributes, NL80211_ATTR_MAC);
    if (record.macAddress.isEmpty())
        return std::nullopt;
    // STA_INFO is nested. When it is missing, the split is empty, so every station field stays
    // absent while the record is still returned.
    const Attributes info = splitAttributes(attributes->value(NL80211_ATTR_STA_INFO));
    record.signalDbm = s8(info, NL80211_STA_INFO_SIGNAL);
    const Attributes rate = splitAttributes(info.value(NL80211_STA_INFO_TX_BITRATE));
    // The 32-bit rate can carry values that the 16-bit one cannot, so it is preferred. The 16-bit
    // one is only the fallback.
    record.txBitrate = u32(rate, NL80211_RATE_INFO_BITRATE32);
    if (!record.txBitrate)
        record.txBitrate = u16(rate, NL80211_RATE_INFO_BITRATE);
    // The newest family is checked first, so a rate carrying several MCS attributes takes the
    // newest. A rate with none keeps the Legacy default.
    if (rate.contains(NL80211_RATE_INFO_EHT_MCS))
        record.txFamily = RateFamily::EHT;
    else if (rate.contains(NL80211_RATE_INFO_HE_MCS))
        record.txFamily = RateFamily::HE;
    else if (rate.contains(NL80211_RATE_INFO_VHT_MCS))
        record.txFamily = RateFamily::VHT;
    else if (rate.contains(NL80211_RATE_INFO_MCS))
        record.txFamily = RateFamily::HT;
    return record;
}

std::optional<RawBss> scanResult(const QByteArray &message)
{
    const auto attributes = topLevel(message);
    // A dump message without a nested BSS is not a scan result and reads as absent.
    if (!attributes || !attributes->contains(NL80211_ATTR_BSS))
        return std::nullopt;
    const Attributes bss = splitAttributes(attributes->value(NL80211_ATTR_BSS));
    RawBss record;
    record.bssid = mac(bss, NL80211_BSS_BSSID);
    if (record.bssid.isEmpty())
        return std::nullopt;
    record.frequency = u32(bss, NL80211_BSS_FREQUENCY);
    record.signalMbm = s32(bss, NL80211_BSS_SIGNAL_MBM);
    // A missing capability field reads as 0, so every capability bit is clear.
    record.capability = quint16(u16(bss, NL80211_BSS_CAPABILITY).value_or(0));
    record.beaconInterval = u16(bss, NL80211_BSS_BEACON_INTERVAL);
    // The latest frame's elements (a probe response's carry the hidden SSID), else the beacon's.
    record.informationElements = bss.contains(NL80211_BSS_INFORMATION_ELEMENTS)
        ? bss.value(NL80211_BSS_INFORMATION_ELEMENTS)
        : bss.value(NL80211_BSS_BEACON_IES);
    // A missing status compares unequal to both values, so the BSS counts as not associated.
    const auto status = u32(bss, NL80211_BSS_STATUS);
    record.associated =
        status == NL80211_BSS_STATUS_ASSOCIATED || status == NL80211_BSS_STATUS_IBSS_JOINED;
    return record;
}

std::optional<SurveyRecord> survey(const QByteArray &message)
{
    const auto attributes = topLevel(message);
    if (!attributes)
        return std::nullopt;
    // A survey entry without a frequency cannot be placed on a channel and is dropped.
    const Attributes info = splitAttributes(attributes->value(NL80211_ATTR_SURVEY_INFO));
    const auto frequency = u32(info, NL80211_SURVEY_INFO_FREQUENCY);
    if (!frequency)
        return std::nullopt;
    SurveyRecord record;
    record.frequency = *frequency;
    record.noiseDbm = s8(info, NL80211_SURVEY_INFO_NOISE);
    // IN_USE is a flag attribute: its presence alone, with no value, marks the channel in use.
    record.inUse = info.contains(NL80211_SURVEY_INFO_IN_USE);
    return record;
}

QByteArray regulatoryCountry(const QByteArray &message)
{
    const auto attributes = topLevel(message);
    // The result is empty both for a broken message and for a reply without an alpha2.
    return attributes ? string(*attributes, NL80211_ATTR_REG_ALPHA2) : QByteArray();
}

std::optional<int> interfaceIndex(const QByteArray &message)
{
    const auto attributes = topLevel(message);
    return attributes ? u32(*attributes, NL80211_ATTR_IFINDEX) : std::nullopt;
}

} // namespace Linkpace::Nl80211Parser
