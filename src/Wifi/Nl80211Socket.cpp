// SPDX-License-Identifier: GPL-3.0-or-later
#include "Nl80211Socket.h"

#include <netlink/genl/ctrl.h>
#include <netlink/genl/genl.h>
#include <netlink/netlink.h>

#include <linux/nl80211.h>
#include <sys/socket.h>
#include <sys/time.h>

namespace Linkpace {

namespace {

// Shared between the callbacks and the receive loop of one request. It holds where each reply
// goes, the kernel's negative errno (0 when none), and whether the exchange has ended.
struct Collected
{
    QList<QByteArray> *replies = nullptr;
    int error = 0;
    bool done = false;
};

// The message is copied whole, netlink header included, because Nl80211Parser reads it from its
// first byte.
int onValid(nl_msg *message, void *argument)
{
    auto *collected = static_cast<Collected *>(argument);
    const nlmsghdr *header = nlmsg_hdr(message);
    // libnl has checked the length against what was received.
    collected->replies->append(
        QByteArray(reinterpret_cast<const char *>(header), qsizetype(header->nlmsg_len)));
    return NL_OK;
}

// Registered for both the end of a dump and the ACK of a plain request. NL_STOP makes nl_recvmsgs
// return, so the caller's loop sees `done`.
int onFinish(nl_msg *, void *argument)
{
    static_cast<Collected *>(argument)->done = true;
    return NL_STOP;
}

int acceptAnySequence(nl_msg *, void *)
{
    return NL_OK;
}

// The kernel's error message ends the exchange, and its errno becomes the result of request().
int onError(sockaddr_nl *, nlmsgerr *error, void *argument)
{
    auto *collected = static_cast<Collected *>(argument);
    collected->error = error->error;
    collected->done = true;
    return NL_STOP;
}

// Uses the callbacks above with `collected`; freed with the scope.
struct Callbacks
{
    // If allocation fails, `cb` stays null. Users check it before use, and nl_cb_put is given that
    // null.
    explicit Callbacks(Collected *collected) : cb(nl_cb_alloc(NL_CB_DEFAULT))
    {
        if (!cb)
            return;
        nl_cb_set(cb, NL_CB_VALID, NL_CB_CUSTOM, onValid, collected);
        nl_cb_set(cb, NL_CB_FINISH, NL_CB_CUSTOM, onFinish, collected);
        nl_cb_set(cb, NL_CB_ACK, NL_CB_CUSTOM, onFinish, collected);
        nl_cb_err(cb, NL_CB_CUSTOM, onError, collected);
    }
    ~Callbacks() { nl_cb_put(cb); }
    nl_cb *cb;
};

} // namespace

Nl80211Socket::Nl80211Socket(nl_sock *socket, int family) : m_socket(socket), m_family(family) { }

Nl80211Socket::~Nl80211Socket()
{
    nl_socket_free(m_socket);
}

std::unique_ptr<Nl80211Socket> Nl80211Socket::open(QString *error)
{
    nl_sock *socket = nl_socket_alloc();
    if (!socket) {
        *error = QStringLiteral("Out of memory for a netlink socket.");
        return nullptr;
    }
    int result = genl_connect(socket);
    // A failed connect passes its code through as the family, so one check and one message cover
    // both steps.
    const int family = result < 0 ? result : genl_ctrl_resolve(socket, NL80211_GENL_NAME);
    if (family < 0) {
        *error = QStringLiteral("The kernel's Wi-Fi interface (nl80211) cannot be reached: %1")
                     .arg(QString::fromLocal8Bit(nl_geterror(family)));
        nl_socket_free(socket);
        return nullptr;
    }
    // No request may hang the caller.
    const timeval timeout {3, 0};
    // With this timeout, a blocking receive fails after 3 seconds. The loop in request() then
    // stops with -EIO.
    setsockopt(nl_socket_get_fd(socket), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    return std::unique_ptr<Nl80211Socket>(new Nl80211Socket(socket, family));
}

int Nl80211Socket::request(int command, bool dump, int interfaceIndex, QList<QByteArray> *replies)
{
    Collected collected;
    collected.replies = replies;
    Callbacks callbacks(&collected);
    nl_msg *message = nlmsg_alloc();
    if (!callbacks.cb || !message) {
        nlmsg_free(message);
        return -ENOMEM;
    }
    // A request that is not a dump asks for an ACK, so every request ends with an ACK, a dump end
    // or an error, any of which sets `done`.
    genlmsg_put(message, NL_AUTO_PORT, NL_AUTO_SEQ, m_family, 0, dump ? NLM_F_DUMP : NLM_F_ACK,
                quint8(command), 0);
    // An index of 0 or below sends no IFINDEX attribute, and the command applies to no particular
    // interface.
    if (interfaceIndex > 0)
        nla_put_u32(message, NL80211_ATTR_IFINDEX, quint32(interfaceIndex));
    int result = nl_send_auto(m_socket, message);
    nlmsg_free(message);
    // One nl_recvmsgs call may handle several messages. The loop goes on until a callback marks
    // the end or a receive fails.
    while (result >= 0 && !collected.done)
        result = nl_recvmsgs(m_socket, callbacks.cb);
    if (result < 0)
        return result == -NLE_PERM ? -EPERM : -EIO;
    return collected.error;
}

bool Nl80211Socket::joinGroup(const char *group)
{
    const int id = genl_ctrl_resolve_grp(m_socket, NL80211_GENL_NAME, group);
    if (id < 0 || nl_socket_add_membership(m_socket, id) < 0)
        return false;
    // Events carry no sequence numbers of ours.
    nl_socket_disable_seq_check(m_socket);
    // Being non-blocking lets receiveEvents drain the queue and return once it is empty.
    return nl_socket_set_nonblocking(m_socket) >= 0;
}

int Nl80211Socket::fileDescriptor() const
{
    return nl_socket_get_fd(m_socket);
}

QList<QByteArray> Nl80211Socket::receiveEvents()
{
    QList<QByteArray> events;
    Collected collected;
    collected.replies = &events;
    Callbacks callbacks(&collected);
    if (!callbacks.cb)
        return events;
    // Events carry sequence number 0: a fresh callback set would check it and drop them all.
    nl_cb_set(callbacks.cb, NL_CB_SEQ_CHECK, NL_CB_CUSTOM, acceptAnySequence, nullptr);
    // nl_recvmsgs_report returns how many messages it handled. Reading stops at the first call
    // that handles none or fails, as a non-blocking read does on an empty queue.
    while (nl_recvmsgs_report(m_socket, callbacks.cb) > 0) { }
    return events;
}

} // namespace Linkpace
