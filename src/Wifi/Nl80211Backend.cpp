// SPDX-License-Identifier: GPL-3.0-or-later
#include "Nl80211Backend.h"

#include "BssParser.h"
#include "NetworkManagerScan.h"
#include "Nl80211Parser.h"
#include "Nl80211Socket.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QThread>

#include <linux/nl80211.h>
#include <net/if.h>
#include <poll.h>

#include <algorithm>

namespace Linkpace {

namespace {

constexpr int kScanTimeoutMs = 10000;

// The records of one command, parsed; empty when nl80211 cannot be reached or answers an error.
template<class Parse> auto readAll(int command, int interfaceIndex, Parse parse)
{
    using Record = typename std::invoke_result_t<Parse, const QByteArray &>::value_type;
    // The record type is what parse returns inside its optional. Each call opens its own socket,
    // asks for a dump, and drops the replies that parse rejects.
    QList<Record> records;
    QString error;
    const auto socket = Nl80211Socket::open(&error);
    QList<QByteArray> replies;
    // A socket that cannot open and a nonzero request result both give an empty list, the same as
    // no records.
    if (!socket || socket->request(command, true, interfaceIndex, &replies) != 0)
        return records;
    for (const QByteArray &reply : replies)
        if (auto record = parse(reply))
            records.append(std::move(*record));
    return records;
}

QList<Nl80211Parser::InterfaceRecord> interfaces()
{
    // Sorted by index, so the searches below see interfaces lowest index first.
    auto records = readAll(NL80211_CMD_GET_INTERFACE, 0, Nl80211Parser::interface);
    std::sort(records.begin(), records.end(),
              [](const auto &a, const auto &b) { return a.index < b.index; });
    return records;
}

std::optional<Nl80211Parser::InterfaceRecord> interfaceNamed(const QString &name)
{
    for (const auto &record : interfaces())
        if (record.name == name)
            return record;
    return std::nullopt;
}

// if_nametoindex gives 0 for an unknown name, which callers take as the interface being gone.
int indexOf(const QString &name)
{
    return int(if_nametoindex(name.toLocal8Bit().constData()));
}

struct Survey
{
    SurveyNoise noise;
    std::optional<int> frequencyInUse;
};

// Collects noise per frequency and the channel marked in use; a later record for the same
// frequency replaces an earlier one in the hash.
Survey survey(int interfaceIndex)
{
    Survey survey;
    for (const auto &record :
         readAll(NL80211_CMD_GET_SURVEY, interfaceIndex, Nl80211Parser::survey)) {
        if (record.noiseDbm)
            survey.noise.insert(record.frequency, *record.noiseDbm);
        if (record.inUse)
            survey.frequencyInUse = record.frequency;
    }
    return survey;
}

// Reads only the first reply of a non-dump request; any failure gives an empty array, which
// parseLink then ignores because it needs two letters.
QByteArray regulatoryCountry()
{
    QString error;
    const auto socket = Nl80211Socket::open(&error);
    QList<QByteArray> replies;
    if (!socket || socket->request(NL80211_CMD_GET_REG, false, 0, &replies) != 0
        || replies.isEmpty())
        return {};
    return Nl80211Parser::regulatoryCountry(replies.constFirst());
}

bool readsOne(const QString &path)
{
    QFile file(path);
    // Reads at most 16 bytes and trims whitespace, so a file holding "1" and a newline counts; a
    // file that will not open does not.
    return file.open(QIODevice::ReadOnly) && file.read(16).trimmed() == "1";
}

// Waits on a "scan" group socket for the end of a scan of the interface.
enum class ScanEnd { Done, Aborted, TimedOut };

// Blocks the calling thread for up to kScanTimeoutMs. A poll that times out or fails loops back to
// the deadline check, and events for other interfaces or other commands are skipped.
ScanEnd waitForScan(Nl80211Socket &events, int interfaceIndex)
{
    QDeadlineTimer deadline(kScanTimeoutMs);
    while (!deadline.hasExpired()) {
        pollfd descriptor {events.fileDescriptor(), POLLIN, 0};
        if (poll(&descriptor, 1, int(deadline.remainingTime())) <= 0)
            continue;
        for (const QByteArray &event : events.receiveEvents()) {
            if (Nl80211Parser::interfaceIndex(event) != interfaceIndex)
                continue;
            const auto command = Nl80211Parser::command(event);
            if (command == NL80211_CMD_NEW_SCAN_RESULTS)
                return ScanEnd::Done;
            if (command == NL80211_CMD_SCAN_ABORTED)
                return ScanEnd::Aborted;
        }
    }
    return ScanEnd::TimedOut;
}

// Owns the "mlme" socket of a link watch; lives on the watch thread.
class MlmeListener final : public QObject
{
public:
    // The listener is a child of the watch context, so it and its notifier go when the watch
    // stops; the shared_ptr keeps the socket alive as long as the listener.
    MlmeListener(std::shared_ptr<Nl80211Socket> socket, QObject *context, LinkWatch *watch)
        : QObject(context)
        , m_socket(std::move(socket))
        , m_notifier(m_socket->fileDescriptor(), QSocketNotifier::Read, this)
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, [this, context, watch] {
            for (const QByteArray &event : m_socket->receiveEvents()) {
                const auto command = Nl80211Parser::command(event);
                if (command != NL80211_CMD_CONNECT && command != NL80211_CMD_DISCONNECT
                    && command != NL80211_CMD_ROAM)
                    continue;
                const auto index = Nl80211Parser::interfaceIndex(event);
                char name[IF_NAMESIZE] = {};
                // An event without an interface index, or for an index that no longer has a name,
                // is dropped; notify runs the callback only while this context is still the
                // current watch.
                if (index && if_indextoname(unsigned(*index), name))
                    watch->notify(context, QString::fromLocal8Bit(name));
            }
        });
    }

private:
    std::shared_ptr<Nl80211Socket> m_socket;
    QSocketNotifier m_notifier;
};

} // namespace

// Returns the first station-mode interface that has a name, in index order; interfaces of any
// other type never count.
std::optional<QString> Nl80211Backend::defaultInterfaceName()
{
    for (const auto &record : interfaces())
        if (record.type == NL80211_IFTYPE_STATION && !record.name.isEmpty())
            return record.name;
    return std::nullopt;
}

std::optional<QString> Nl80211Backend::hardwareAddress(const QString &interfaceName)
{
    const auto record = interfaceNamed(interfaceName);
    return record ? BssParser::macText(record->macAddress) : std::nullopt;
}

// Counts as powered on when the interface is up and no rfkill switch of its radio is set. The name
// check, including the ban on a leading dot, keeps names such as ".." from leaving /sys/class/net.
bool Nl80211Backend::powerOn(const QString &interfaceName)
{
    // Interface names never hold '/', but this one becomes part of a path.
    static const QRegularExpression safeName(QStringLiteral("^[^/\\s]{1,15}$"));
    if (!safeName.match(interfaceName).hasMatch() || interfaceName.startsWith(u'.'))
        return false;
    const QString net = QStringLiteral("/sys/class/net/") + interfaceName;
    QFile flags(net + QStringLiteral("/flags"));
    if (!flags.open(QIODevice::ReadOnly))
        return false;
    bool ok = false;
    // Base 0 lets toUInt read the hex form the file holds: "0x1003" gives 0x1003, whose IFF_UP bit
    // is set.
    const uint value = flags.read(32).trimmed().toUInt(&ok, 0);
    if (!ok || !(value & IFF_UP))
        return false;
    const QDir phy(net + QStringLiteral("/phy80211"));
    for (const QString &rfkill :
         phy.entryList({QStringLiteral("rfkill*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString base = phy.filePath(rfkill);
        if (readsOne(base + QStringLiteral("/soft")) || readsOne(base + QStringLiteral("/hard")))
            return false;
    }
    return true;
}

std::optional<WifiLink> Nl80211Backend::link(const QString &interfaceName)
{
    const int index = indexOf(interfaceName);
    if (index <= 0)
        return std::nullopt;
    // While joined, the access point is a station of the interface (a TDLS peer may be another).
    const auto stations = readAll(NL80211_CMD_GET_STATION, index, Nl80211Parser::station);
    // No station means the interface is not joined, so there is no link.
    if (stations.isEmpty())
        return std::nullopt;
    const QList<RawBss> dump = readAll(NL80211_CMD_GET_SCAN, index, Nl80211Parser::scanResult);
    const auto bssOf = [&dump](const auto &matches) -> std::optional<RawBss> {
        const auto it = std::find_if(dump.cbegin(), dump.cend(), matches);
        return it != dump.cend() ? std::optional(*it) : std::nullopt;
    };
    const auto associated = bssOf([](const RawBss &bss) { return bss.associated; });
    // The station whose MAC matches the BSS the scan dump marks as associated is taken as the
    // access point; when none matches, the first station stands in, and its MAC then picks the
    // joined BSS.
    const auto station = std::find_if(stations.cbegin(), stations.cend(), [&](const auto &s) {
        return associated && s.macAddress == associated->bssid;
    });
    const auto &peer = station != stations.cend() ? *station : stations.constFirst();
    const auto joined = bssOf([&peer](const RawBss &bss) { return bss.bssid == peer.macAddress; });

    RawLink raw;
    raw.bssid = peer.macAddress;
    raw.signalDbm = peer.signalDbm;
    raw.txBitrate = peer.txBitrate;
    raw.txFamily = peer.txFamily;
    if (const auto record = interfaceNamed(interfaceName)) {
        raw.ssid = record->ssid;
        raw.frequency = record->frequency;
        raw.channelWidth = record->channelWidth;
    }
    // Older kernels leave the frequency out of the interface record.
    const Survey channels = survey(index);
    // The frequency comes from the interface record first, then the survey's channel in use, then
    // the joined BSS's scan entry.
    if (!raw.frequency)
        raw.frequency = channels.frequencyInUse;
    if (!raw.frequency && joined)
        raw.frequency = joined->frequency;
    raw.regulatoryCountry = regulatoryCountry();
    return BssParser::parseLink(raw, joined, channels.noise);
}

// Reads what the kernel already holds from earlier scans without starting one, with noise from a
// survey taken just before.
std::optional<QList<WifiNetwork>> Nl80211Backend::cachedScanResults(const QString &interfaceName)
{
    const int index = indexOf(interfaceName);
    if (index <= 0)
        return std::nullopt;
    const SurveyNoise noise = survey(index).noise;
    QList<WifiNetwork> networks;
    for (const RawBss &bss : readAll(NL80211_CMD_GET_SCAN, index, Nl80211Parser::scanResult))
        networks.append(BssParser::parse(bss, noise));
    return networks;
}

std::optional<QList<WifiNetwork>> Nl80211Backend::scan(const QString &interfaceName, QString *error)
{
    // Stores the reason when the caller asked for one and returns an empty result.
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    const int index = indexOf(interfaceName);
    if (index <= 0)
        return fail(QStringLiteral("The Wi-Fi interface %1 is gone.").arg(interfaceName));
    if (!powerOn(interfaceName))
        return fail(QStringLiteral("Wi-Fi is turned off."));

    // Listen before asking, so the end of a quick scan is not missed.
    QString reason;
    const auto events = Nl80211Socket::open(&reason);
    if (!events)
        return fail(reason);
    if (!events->joinGroup(NL80211_MULTICAST_GROUP_SCAN))
        return fail(QStringLiteral("The kernel does not report Wi-Fi scans."));

    // NetworkManager is asked first; when it declines or is absent, the scan is triggered directly
    // through nl80211.
    bool started = false;
    const NetworkManagerScan manager = NetworkManagerScan::request(interfaceName);
    switch (manager.outcome) {
    case NetworkManagerScan::Outcome::Started:
        started = true;
        break;
    case NetworkManagerScan::Outcome::Failed:
        return fail(QStringLiteral("NetworkManager refused the scan: %1").arg(manager.description));
    case NetworkManagerScan::Outcome::Declined:
    case NetworkManagerScan::Outcome::Unavailable: {
        const auto socket = Nl80211Socket::open(&reason);
        QList<QByteArray> replies;
        // A socket that cannot open counts as -EIO, which fails the scan.
        const int result =
            socket ? socket->request(NL80211_CMD_TRIGGER_SCAN, false, index, &replies) : -EIO;
        // A scan already running (by the system's supplicant) ends the same way; without the
        // right to scan, the kernel's recent results are the answer.
        started = result == 0 || result == -EBUSY;
        // Permission denied and unsupported leave started false, so nothing is awaited and the
        // cached results below are returned as they stand.
        if (!started && result != -EPERM && result != -EACCES && result != -EOPNOTSUPP)
            return fail(
                QStringLiteral("The Wi-Fi scan could not start: %1").arg(qt_error_string(-result)));
        break;
    }
    }
    if (started) {
        switch (waitForScan(*events, index)) {
        case ScanEnd::Done:
            break;
        case ScanEnd::Aborted:
            return fail(QStringLiteral("The Wi-Fi scan was aborted."));
        case ScanEnd::TimedOut:
            return fail(QStringLiteral("The Wi-Fi scan did not finish within %1 seconds.")
                            .arg(kScanTimeoutMs / 1000));
        }
    }
    // The interface can vanish during the wait, and cachedScanResults then finds no index.
    auto networks = cachedScanResults(interfaceName);
    if (!networks)
        return fail(QStringLiteral("The Wi-Fi interface %1 is gone.").arg(interfaceName));
    return networks;
}

// Opens the socket and joins the mlme group on the calling thread, so failures are reported at
// once. The listener is made on the watch thread by a queued call, so its notifier is created on
// the thread that serves it.
bool Nl80211Backend::watchLink(QThread *thread, std::function<void(const QString &)> changed,
                               QString *error)
{
    QString reason;
    auto socket = Nl80211Socket::open(&reason);
    if (socket && !socket->joinGroup(NL80211_MULTICAST_GROUP_MLME)) {
        socket.reset();
        reason = QStringLiteral("The kernel does not report Wi-Fi link changes.");
    }
    if (!socket) {
        if (error)
            *error = reason;
        return false;
    }
    // start replaces any earlier watch, so a listener left from a previous call no longer passes
    // notify's context check.
    QObject *context = m_watch.start(thread, std::move(changed));
    QMetaObject::invokeMethod(
        context,
        [this, context, socket = std::shared_ptr<Nl80211Socket>(std::move(socket))] {
            new MlmeListener(socket, context, &m_watch); // a child of the watch's context
        },
        Qt::QueuedConnection);
    return true;
}

// Stopping deletes the watch context, and with it the listener and its notifier.
void Nl80211Backend::stopWatchingLink()
{
    m_watch.stop();
}

} // namespace Linkpace
