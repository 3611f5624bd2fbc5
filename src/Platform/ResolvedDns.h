// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace Linkpace {

// The DNS servers systemd-resolved uses, for a machine whose resolv.conf names only its local
// stub. Asked of org.freedesktop.resolve1 with a short time-out, so a caller on the main thread
// waits for it at most kTimeoutMs; without an answer, its own resolv.conf is read instead. A
// resolved that let a question time out is not asked again for kQuietAfterTimeoutMs, so a hung
// service costs the popover's once-a-second refresh one wait, not one a second. One thread only.
class ResolvedDns
{
public:
    static constexpr int kTimeoutMs = 250;
    static constexpr int kQuietAfterTimeoutMs = 30'000;
    static inline const QString kFallbackPath = QStringLiteral("/run/systemd/resolve/resolv.conf");

    // One entry of resolve1's DNS property (a(iiay)): interface (0: global), family, address.
    struct Server
    {
        int interfaceIndex = 0;
        int family = 0; // AF_INET or AF_INET6
        QByteArray address; // 4 or 16 bytes
        bool operator==(const Server &) const = default;
    };

    // `bus`: where resolve1 answers (the system bus; a test passes a private one).
    explicit ResolvedDns(QDBusConnection bus, QString fallbackPath = kFallbackPath);
    static ResolvedDns &system();

    // The servers of the link with `linkIndex` (the default route's), else the global ones, as
    // resolve1 tells; else those of resolved's own resolv.conf; empty when neither gives any.
    QStringList servers(int linkIndex) const;

    // Address texts of the entries of `linkIndex`, or of the global ones (index 0) when that
    // link has none. An entry of another family or whose length does not fit it is left out.
    static QStringList chooseServers(const QList<Server> &servers, int linkIndex);
    // The "nameserver" lines of a resolv.conf, in order; what is no address is left out.
    static QStringList nameServersInConfig(QByteArrayView text);
    // Whether `servers` are the local stub's addresses alone (127.0.0.53, 127.0.0.54).
    static bool onlyLocalStub(const QStringList &servers);

private:
    std::optional<QList<Server>> askResolved() const;

    QDBusConnection m_bus;
    QString m_fallbackPath;
    mutable QDeadlineTimer m_quietUntil {0};
};

} // namespace Linkpace
