// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>
#include <type_traits>

namespace Linkpace {

// Readers of rtnetlink replies (the kernel's routing and link messages). Every length is checked
// before anything is read; the callbacks get views into the reply.

// Calls `message` for each message of a dump reply that carries at least `fixedSize` bytes of
// its family's fixed header (ifinfomsg, rtmsg, ...): its type, that header and the attributes
// after it. Answers whether the reply ends the dump (NLMSG_DONE); absent for a malformed reply or
// an error message.
using RtnetlinkMessageHandler =
    std::function<void(quint16 type, QByteArrayView fixed, QByteArrayView attributes)>;
std::optional<bool> forEachRtnetlinkMessage(QByteArrayView reply, qsizetype fixedSize,
                                            const RtnetlinkMessageHandler &message);

// Calls `attribute` for each attribute of a run; false when the run is malformed.
bool forEachRtnetlinkAttribute(
    QByteArrayView attributes,
    const std::function<void(quint16 type, QByteArrayView data)> &attribute);

// A NETLINK_ROUTE socket kept open between dumps.
class RtnetlinkSocket
{
public:
    RtnetlinkSocket();
    ~RtnetlinkSocket();
    RtnetlinkSocket(const RtnetlinkSocket &) = delete;
    RtnetlinkSocket &operator=(const RtnetlinkSocket &) = delete;

    // Sends a dump request of `type` with `body` (the family's fixed header) and hands every
    // reply part to `reply`, which answers like forEachRtnetlinkMessage. False, with the reason
    // in `error`, when the dump fails.
    using ReplyHandler = std::function<std::optional<bool>(QByteArrayView reply)>;
    bool dump(quint16 type, QByteArrayView body, const ReplyHandler &reply, QString *error);
    // The same with the family's fixed header as a struct (ifinfomsg, rtmsg, ...).
    template<typename Header>
    requires std::is_trivially_copyable_v<Header>
    bool dump(quint16 type, const Header &header, const ReplyHandler &reply, QString *error)
    {
        return dump(type, QByteArrayView(reinterpret_cast<const char *>(&header), sizeof header),
                    reply, error);
    }

private:
    void close();

    int m_socket = -1;
    quint32 m_sequence = 0;
    QByteArray m_buffer;
};

} // namespace Linkpace
