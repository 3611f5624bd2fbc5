// SPDX-License-Identifier: GPL-3.0-or-later
// wifi-probe: prints as JSON what the Wi-Fi client sees: the default interface with every value,
// then the networks of the cached scan results after one active scan. Unknown values are null.
// It chooses its backend as the application does (LINKPACE_WIFI_SCENE names a scene file).
//
// wifi-probe --watch SECONDS: instead, watches changes of the joined network and prints one JSON
// object a line for each SSID-change event (the interface's name and the SSID as it then reads),
// until two seconds after the first event or SECONDS have passed. "watching" on standard error
// says the watch has started.
#include "Wifi/WifiClient.h"

#include "Wifi/WifiInterface.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <cstdio>

using namespace Linkpace;

namespace {

template<class T> QJsonValue orNull(const std::optional<T> &value)
{
    if (!value)
        return QJsonValue::Null;
    if constexpr (std::is_enum_v<T>)
        return QJsonValue(qint64(*value));
    else
        return QJsonValue(*value);
}

QJsonValue channel(const std::optional<WifiChannel> &value)
{
    if (!value)
        return QJsonValue::Null;
    return QJsonObject {{QStringLiteral("channelNumber"), value->channelNumber},
                        {QStringLiteral("channelBand"), qint64(value->channelBand)},
                        {QStringLiteral("channelWidth"), qint64(value->channelWidth)}};
}

QJsonValue ssidBytes(const QByteArray &ssid)
{
    return QString::fromLatin1(ssid.toHex());
}

QJsonObject interfaceValues(const WifiInterface &interface)
{
    // One reading, so the values belong together.
    const std::optional<WifiLink> link = interface.link();
    const auto value = [&link](auto WifiLink::*field) {
        return link ? orNull((*link).*field) : QJsonValue(QJsonValue::Null);
    };
    return {
        {QStringLiteral("interfaceName"), interface.interfaceName()},
        {QStringLiteral("powerOn"), interface.powerOn()},
        {QStringLiteral("hardwareAddress"), orNull(interface.hardwareAddress())},
        {QStringLiteral("ssid"), value(&WifiLink::ssid)},
        {QStringLiteral("ssidData"),
         link ? ssidBytes(link->ssidData) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("bssid"), value(&WifiLink::bssid)},
        {QStringLiteral("countryCode"), value(&WifiLink::countryCode)},
        {QStringLiteral("rssiValue"), value(&WifiLink::rssiValue)},
        {QStringLiteral("noiseMeasurement"), value(&WifiLink::noiseMeasurement)},
        {QStringLiteral("transmitRate"), value(&WifiLink::transmitRate)},
        {QStringLiteral("wlanChannel"),
         link ? channel(link->wlanChannel) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("activePHYMode"), value(&WifiLink::activePHYMode)},
        {QStringLiteral("security"), value(&WifiLink::security)},
    };
}

QJsonObject networkValues(const WifiNetwork &network)
{
    QJsonArray kinds;
    for (qint64 raw = 0; raw <= qint64(CWSecurity::WPA3Transition); ++raw)
        if (network.supportsSecurity(CWSecurity(raw)))
            kinds.append(raw);
    if (network.supportsSecurity(CWSecurity::Unknown))
        kinds.append(qint64(CWSecurity::Unknown));
    QJsonArray modes;
    for (qint64 raw = 0; raw <= qint64(CWPHYMode::Mode11be); ++raw)
        if (network.supportsPHYMode(CWPHYMode(raw)))
            modes.append(raw);
    return {
        {QStringLiteral("bssid"), orNull(network.bssid)},
        {QStringLiteral("ssid"), orNull(network.ssid)},
        {QStringLiteral("ssidData"), ssidBytes(network.ssidData)},
        {QStringLiteral("countryCode"), orNull(network.countryCode)},
        {QStringLiteral("rssiValue"), orNull(network.rssiValue)},
        {QStringLiteral("noiseMeasurement"), orNull(network.noiseMeasurement)},
        {QStringLiteral("wlanChannel"), channel(network.wlanChannel)},
        {QStringLiteral("beaconInterval"), orNull(network.beaconInterval)},
        {QStringLiteral("ibss"), network.ibss},
        {QStringLiteral("security"), qint64(network.security())},
        {QStringLiteral("supportedSecurity"), kinds},
        {QStringLiteral("supportedPHYModes"), modes},
    };
}

// Prints one SSID-change event (on the main thread, as the application receives them).
void printEvent(const QString &interfaceName)
{
    const auto interface = WifiClient::shared().interface();
    const QJsonObject event {
        {QStringLiteral("event"), QStringLiteral("ssidDidChange")},
        {QStringLiteral("interface"), interfaceName},
        {QStringLiteral("ssid"), interface ? orNull(interface->ssid()) : QJsonValue::Null}};
    const QByteArray line = QJsonDocument(event).toJson(QJsonDocument::Compact) + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
    QTimer::singleShot(2000, qApp, &QCoreApplication::quit);
}

int watch(int seconds)
{
    // Connected first, so that no event of the watch's first moments is missed.
    QObject::connect(&WifiClient::shared(), &WifiClient::ssidDidChangeForWiFiInterfaceWithName,
                     qApp, &printEvent);
    QString error;
    if (!WifiClient::shared().startMonitoringEventWithType(CWEventType::SSIDDidChange, &error)) {
        std::fprintf(stderr, "cannot watch: %s\n", qPrintable(error));
        return 1;
    }
    std::fprintf(stderr, "watching\n");
    QTimer::singleShot(seconds * 1000, qApp, &QCoreApplication::quit);
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments[1] == u"--watch")
        return watch(std::max(1, arguments[2].toInt()));
    QJsonObject out;
    const auto interface = WifiClient::shared().interface();
    if (!interface) {
        out.insert(QStringLiteral("interface"), QJsonValue::Null);
        out.insert(QStringLiteral("scanError"), QJsonValue::Null);
        out.insert(QStringLiteral("cachedScanResults"), QJsonValue::Null);
    } else {
        out.insert(QStringLiteral("interface"), interfaceValues(*interface));
        QString error;
        const bool scanned = interface->scanForNetworksWithSSID(QByteArray(), &error).has_value();
        out.insert(QStringLiteral("scanError"), scanned ? QJsonValue(QJsonValue::Null) : error);
        const auto networks = interface->cachedScanResults();
        QJsonArray list;
        for (const WifiNetwork &network : networks.value_or(QList<WifiNetwork>()))
            list.append(networkValues(network));
        out.insert(QStringLiteral("cachedScanResults"),
                   networks ? QJsonValue(list) : QJsonValue(QJsonValue::Null));
    }
    const QByteArray json = QJsonDocument(out).toJson(QJsonDocument::Indented);
    std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
    return 0;
}
