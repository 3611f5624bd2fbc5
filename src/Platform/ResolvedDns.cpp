// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResolvedDns.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>

#include <algorithm>
#include <arpa/inet.h>
#include <sys/socket.h>

namespace Linkpace {

namespace {

const QString kService = QStringLiteral("org.freedesktop.resolve1");
// At most 65536 bytes of the fallback file are read; lines past that are never seen.
constexpr qint64 kMaxConfigBytes = 64 * 1024;

std::optional<QString> addressText(const ResolvedDns::Server &server)
{
    char text[INET6_ADDRSTRLEN];
    // Expected address length: 4 bytes for AF_INET, 16 for AF_INET6; -1 for any other family never
    // equals a byte array's size, so such an entry is rejected.
    const qsizetype size = server.family == AF_INET ? 4 : server.family == AF_INET6 ? 16 : -1;
    if (server.address.size() != size
        || !inet_ntop(server.family, server.address.constData(), text, sizeof text))
        return std::nullopt;
    return QString::fromLatin1(text);
}

} // namespace

ResolvedDns::ResolvedDns(QDBusConnection bus, QString fallbackPath)
    : m_bus(std::move(bus)), m_fallbackPath(std::move(fallbackPath))
{ }

ResolvedDns &ResolvedDns::system()
{
    // Built on first use against the system bus, with kFallbackPath as its file.
    static ResolvedDns dns(QDBusConnection::systemBus());
    return dns;
}

QStringList ResolvedDns::servers(int linkIndex) const
{
    // An answer that yields no usable address, for the link or globally, falls through to the file
    // exactly as no answer does.
    if (const auto listed = askResolved()) {
        const QStringList chosen = chooseServers(*listed, linkIndex);
        if (!chosen.isEmpty())
            return chosen;
    }
    QFile file(m_fallbackPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A file that cannot be opened gives an empty list rather than an error.
    return nameServersInConfig(file.read(kMaxConfigBytes));
}

std::optional<QList<ResolvedDns::Server>> ResolvedDns::askResolved() const
{
    // While m_quietUntil runs, resolved is not asked at all; it starts at zero, already expired,
    // so the first call asks.
    if (!m_bus.isConnected() || !m_quietUntil.hasExpired())
        return std::nullopt;
    QDBusMessage get = QDBusMessage::createMethodCall(
        kService, QStringLiteral("/org/freedesktop/resolve1"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.freedesktop.resolve1.Manager") << QStringLiteral("DNS");
    // Blocks this thread for at most kTimeoutMs (250 ms).
    const QDBusMessage reply = m_bus.call(get, QDBus::Block, kTimeoutMs);
    // Only a missing reply or a time-out starts the quiet period; any other error, such as an
    // absent service, answers absent and the next call asks again.
    if (reply.type() == QDBusMessage::ErrorMessage
        && (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply")
            || reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.Timeout")))
        m_quietUntil.setRemainingTime(kQuietAfterTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    const QVariant value = qvariant_cast<QDBusVariant>(reply.arguments().constFirst()).variant();
    // A compound property arrives as a QDBusVariant wrapping a QDBusArgument; a value of any other
    // kind is not read.
    if (value.userType() != qMetaTypeId<QDBusArgument>())
        return std::nullopt;
    const auto argument = qvariant_cast<QDBusArgument>(value);
    // The signature is checked before demarshalling, so a different layout is never read as server
    // entries.
    if (argument.currentSignature() != QLatin1String("a(iiay)"))
        return std::nullopt;
    QList<Server> servers;
    argument.beginArray();
    while (!argument.atEnd()) {
        Server server;
        argument.beginStructure();
        // Read in the order of the a(iiay) structure: interface, family, address bytes.
        argument >> server.interfaceIndex >> server.family >> server.address;
        argument.endStructure();
        servers.append(server);
    }
    argument.endArray();
    return servers;
}

QStringList ResolvedDns::chooseServers(const QList<Server> &servers, int linkIndex)
{
    const auto of = [&servers](int index) {
        QStringList texts;
        for (const Server &server : servers) {
            if (server.interfaceIndex != index)
                continue;
            if (const auto text = addressText(server))
                texts.append(*text);
        }
        return texts;
    };
    // linkIndex 0 or below goes straight to the global entries; e.g. linkIndex 3 whose entries all
    // have bad lengths gives an empty list, so the global ones (index 0) are used instead.
    const QStringList link = linkIndex > 0 ? of(linkIndex) : QStringList();
    return link.isEmpty() ? of(0) : link;
}

QStringList ResolvedDns::nameServersInConfig(QByteArrayView text)
{
    QStringList servers;
    for (const QByteArray &line : text.toByteArray().split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() < 2 || words.first() != "nameserver")
            continue;
        // An IPv6 address may carry its link ("fe80::1%eth0").
        const QByteArray &word = words.at(1);
        const qsizetype percent = word.indexOf('%');
        const QByteArray address = percent < 0 ? word : word.left(percent);
        unsigned char binary[16];
        char text[INET6_ADDRSTRLEN];
        // A colon picks IPv6; inet_pton then rejects a word that is no address of that family,
        // such as a host name.
        const int family = address.contains(':') ? AF_INET6 : AF_INET;
        // The round trip through binary rewrites the address in its usual form, e.g.
        // "2001:0db8::0001" becomes "2001:db8::1"; the zone after '%' is appended back as it was.
        if (inet_pton(family, address.constData(), binary) == 1
            && inet_ntop(family, binary, text, sizeof text))
            servers.append(QString::fromLatin1(text)
                           + (percent < 0 ? QString() : QString::fromLatin1(word.mid(percent))));
    }
    return servers;
}

bool ResolvedDns::onlyLocalStub(const QStringList &servers)
{
    // An empty list answers false, so having no servers is not taken for the stub alone.
    return !servers.isEmpty() && std::all_of(servers.begin(), servers.end(), [](const QString &s) {
        return s == u"127.0.0.53" || s == u"127.0.0.54";
    });
}

} // namespace Linkpace
