// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

struct nl_sock;
struct nl_msg;

namespace Linkpace {

// One generic netlink socket to nl80211 (libnl). Requests block for at most a few seconds.
// Not shared between threads: each user opens its own.
class Nl80211Socket final
{
public:
    ~Nl80211Socket();
    Nl80211Socket(const Nl80211Socket &) = delete;
    Nl80211Socket &operator=(const Nl80211Socket &) = delete;

    // Null with the reason in `error` when nl80211 cannot be reached (no such kernel module).
    static std::unique_ptr<Nl80211Socket> open(QString *error);

    // Sends one command (a dump when `dump` is set) with the given interface index (0: none)
    // and collects every reply message whole. Returns 0 or a negative errno.
    int request(int command, bool dump, int interfaceIndex, QList<QByteArray> *replies);

    // Joins a multicast group ("scan", "mlme"); the socket then only listens. False when the
    // group is unknown.
    bool joinGroup(const char *group);
    int fileDescriptor() const;
    // Reads the messages that are waiting without blocking (a listening socket is non-blocking).
    QList<QByteArray> receiveEvents();

private:
    Nl80211Socket(nl_sock *socket, int family);

    nl_sock *m_socket;
    int m_family;
};

} // namespace Linkpace
