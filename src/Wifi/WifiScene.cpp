// SPDX-License-Identifier: GPL-3.0-or-later
#include "WifiScene.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Linkpace {

namespace {

// Collects the first fault; the scene is refused as a whole when there is one.
class SceneReader
{
public:
    QString fault;

    void fail(const QString &what)
    {
        // Later faults are dropped, so the message names the first problem met in reading order.
        if (fault.isEmpty())
            fault = what;
    }

    // QByteArray::fromHex skips characters that are not hexadecimal digits, so both
    // "aa:bb:cc:dd:ee:ff" and "aabbccddeeff" give six bytes, while a missing value reads as empty
    // and fails. The bytes are returned even on a fault; fromJson refuses the scene at the end.
    QByteArray mac(const QJsonValue &value, const QString &where)
    {
        const QByteArray bytes = QByteArray::fromHex(value.toString().toLatin1());
        if (bytes.size() != 6)
            fail(where + QStringLiteral(": a MAC address like \"aa:bb:cc:dd:ee:ff\" is needed"));
        return bytes;
    }

    // A missing value reads as an empty string and passes, giving no bytes. Whitespace is allowed
    // between digits, and after spaces are removed the digit count must be even: "0a 1b" gives two
    // bytes, while "0a 1" leaves three digits and fails.
    QByteArray hex(const QJsonValue &value, const QString &where)
    {
        const QString text = value.toString();
        // The check below 128 keeps std::isxdigit's argument in the range it accepts.
        const auto isHex = [](QChar c) {
            return (c.unicode() < 128 && std::isxdigit(c.unicode())) || c.isSpace();
        };
        QString digits = text;
        digits.remove(QLatin1Char(' '));
        if (!std::all_of(text.cbegin(), text.cend(), isHex) || digits.size() % 2)
            fail(where + QStringLiteral(": an even count of hexadecimal digits is needed"));
        return QByteArray::fromHex(digits.toLatin1());
    }

    // Absent or null keys are simply unknown and raise no fault. A string or boolean turns into
    // NaN through the NAN default and fails.
    std::optional<int> integer(const QJsonObject &object, const QString &key)
    {
        const QJsonValue value = object.value(key);
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        const double number = value.toDouble(NAN);
        // The bound keeps the conversion to int in range; int() then truncates toward zero, so
        // -71.9 becomes -71.
        if (!std::isfinite(number) || std::abs(number) > 1e9) {
            fail(key + QStringLiteral(": a number is needed"));
            return std::nullopt;
        }
        return int(number);
    }

    RawBss network(const QJsonObject &object)
    {
        RawBss bss;
        bss.bssid = mac(object.value(u"bssid"), QStringLiteral("bssid"));
        bss.frequency = integer(object, QStringLiteral("frequency"));
        bss.signalMbm = integer(object, QStringLiteral("signalMbm"));
        // An absent capability defaults to 0x0001; the cast keeps only the low 16 bits, so 65537
        // becomes 1.
        bss.capability = quint16(integer(object, QStringLiteral("capability")).value_or(0x0001));
        bss.beaconInterval = integer(object, QStringLiteral("beaconInterval"));
        bss.informationElements = hex(object.value(u"ies"), QStringLiteral("ies"));
        return bss;
    }

    RawLink link(const QJsonObject &object)
    {
        static const QHash<QString, RateFamily> families {
            {QStringLiteral("legacy"), RateFamily::Legacy}, {QStringLiteral("ht"), RateFamily::HT},
            {QStringLiteral("vht"), RateFamily::VHT},       {QStringLiteral("he"), RateFamily::HE},
            {QStringLiteral("eht"), RateFamily::EHT},
        };
        RawLink raw;
        raw.bssid = mac(object.value(u"bssid"), QStringLiteral("link bssid"));
        // An absent ssid gives empty bytes.
        raw.ssid = object.value(u"ssid").toString().toUtf8();
        raw.signalDbm = integer(object, QStringLiteral("signal"));
        raw.txBitrate = integer(object, QStringLiteral("txBitrate"));
        // An absent txFamily counts as legacy. An unknown name faults, and families.value then
        // gives a default-constructed RateFamily.
        const QString family = object.value(u"txFamily").toString(QStringLiteral("legacy"));
        if (!families.contains(family))
            fail(QStringLiteral("txFamily: one of legacy, ht, vht, he, eht is needed"));
        raw.txFamily = families.value(family);
        return raw;
    }
};

} // namespace

// Reads the whole scene even after a fault, then refuses it as a whole. error may be null when the
// caller needs no message.
std::optional<WifiScene> WifiScene::fromJson(const QByteArray &json, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // Syntax errors report Qt's parse message; valid JSON that is an array or a scalar gets its
    // own message.
    if (!document.isObject()) {
        if (error)
            *error = parseError.error != QJsonParseError::NoError
                ? parseError.errorString()
                : QStringLiteral("the scene is not a JSON object");
        return std::nullopt;
    }
    const QJsonObject root = document.object();
    SceneReader reader;
    WifiScene scene;

    const QJsonValue interface = root.value(u"interface");
    if (interface.isObject()) {
        const QJsonObject object = interface.toObject();
        Interface value;
        value.name = object.value(u"name").toString(QStringLiteral("wlan0"));
        // Only a present hardwareAddress is checked, so omitting it leaves it empty without a
        // fault; name and powerOn default to wlan0 and true.
        if (object.contains(u"hardwareAddress"))
            value.hardwareAddress =
                reader.mac(object.value(u"hardwareAddress"), QStringLiteral("hardwareAddress"));
        value.powerOn = object.value(u"powerOn").toBool(true);
        value.regulatoryCountry = object.value(u"regulatoryCountry").toString().toLatin1();
        scene.interface = value;
    }
    if (root.value(u"link").isObject())
        scene.link = reader.link(root.value(u"link").toObject());
    for (const QJsonValue &network : root.value(u"networks").toArray())
        scene.networks.append(reader.network(network.toObject()));
    for (const QJsonValue &entry : root.value(u"survey").toArray()) {
        const QJsonObject object = entry.toObject();
        const auto frequency = reader.integer(object, QStringLiteral("frequency"));
        const auto noise = reader.integer(object, QStringLiteral("noise"));
        // Survey entries lacking either frequency or noise are dropped without a fault.
        if (frequency && noise)
            scene.survey.insert(*frequency, *noise);
    }

    for (const QJsonValue &entry : root.value(u"changes").toArray()) {
        const QJsonObject object = entry.toObject();
        Change change;
        // The time is given in seconds and stored in rounded milliseconds: 1.5 becomes 1500, and a
        // missing at reads as 0.
        change.atMs = qint64(std::llround(object.value(u"at").toDouble() * 1000));
        // The keys are tried in this order, so an entry holding both join and leave becomes a
        // Join. Leave and disappear only need their key to be present.
        if (object.value(u"join").isObject()) {
            change.kind = Change::Kind::Join;
            change.link = reader.link(object.value(u"join").toObject());
        } else if (object.value(u"roam").isObject()) {
            change.kind = Change::Kind::Roam;
            change.link = reader.link(object.value(u"roam").toObject());
        } else if (object.contains(u"leave")) {
            change.kind = Change::Kind::Leave;
        } else if (object.value(u"appear").isObject()) {
            change.kind = Change::Kind::Appear;
            change.network = reader.network(object.value(u"appear").toObject());
        } else if (object.contains(u"disappear")) {
            change.kind = Change::Kind::Disappear;
            change.network.bssid =
                reader.mac(object.value(u"disappear"), QStringLiteral("disappear"));
        } else if (object.value(u"signal").isObject()) {
            const QJsonObject signal = object.value(u"signal").toObject();
            change.kind = Change::Kind::Signal;
            change.network.bssid =
                reader.mac(signal.value(u"bssid"), QStringLiteral("signal bssid"));
            change.network.signalMbm = reader.integer(signal, QStringLiteral("signalMbm"));
        } else {
            // An entry with none of the keys is still appended, but this fault refuses the scene.
            reader.fail(
                QStringLiteral("a change needs join, roam, leave, appear, disappear or signal"));
        }
        scene.changes.append(change);
    }
    // The sort is stable, so changes at the same millisecond keep their order in the file.
    std::stable_sort(scene.changes.begin(), scene.changes.end(),
                     [](const Change &a, const Change &b) { return a.atMs < b.atMs; });

    if (!reader.fault.isEmpty()) {
        if (error)
            *error = reader.fault;
        return std::nullopt;
    }
    return scene;
}

} // namespace Linkpace
