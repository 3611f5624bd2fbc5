/*
 * Watches the kernel's routing netlink groups for link and route changes and reports reachability
 * worked out from a fresh read of all links and routes. Two libnl sockets split the work: one is
 * subscribed to the groups, nonblocking, and drained whenever a Qt socket notifier sees it
 * readable; the other only runs the cache queries, so notices never mix into query replies.
 * startNotifier opens both and queues the first evaluation; stopNotifier, also run by the
 * destructor, drops the notifier and frees both sockets.
 */
#include "RtnetlinkReachabilityMonitor.h"

#include "RouteReachability.h"

#include <QSocketNotifier>

#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netlink/netlink.h>
#include <netlink/route/link.h>
#include <netlink/route/route.h>

namespace Linkpace {

namespace {

// The notices' contents are thrown away; returning NL_OK lets libnl go on to the next message in
// the batch.
int ignoreMessage(nl_msg *, void *)
{
    return NL_OK;
}

QList<RouteReachability::Link> readLinks(nl_sock *socket)
{
    QList<RouteReachability::Link> links;
    nl_cache *cache = nullptr;
    // When the dump fails the list stays empty, so isReachable finds no usable link and reports
    // unreachable.
    if (rtnl_link_alloc_cache(socket, AF_UNSPEC, &cache) < 0)
        return links;
    for (nl_object *object = nl_cache_get_first(cache); object;
         object = nl_cache_get_next(object)) {
        auto *link = reinterpret_cast<rtnl_link *>(object);
        const unsigned flags = rtnl_link_get_flags(link);
        // A link counts as up only when it is both administratively up and has a carrier.
        links.append({rtnl_link_get_ifindex(link), (flags & IFF_UP) && (flags & IFF_RUNNING),
                      bool(flags & IFF_LOOPBACK)});
    }
    nl_cache_free(cache);
    return links;
}

QList<RouteReachability::Route> readRoutes(nl_sock *socket)
{
    QList<RouteReachability::Route> routes;
    nl_cache *cache = nullptr;
    if (rtnl_route_alloc_cache(socket, AF_UNSPEC, 0, &cache) < 0)
        return routes;
    for (nl_object *object = nl_cache_get_first(cache); object;
         object = nl_cache_get_next(object)) {
        auto *route = reinterpret_cast<rtnl_route *>(object);
        RouteReachability::Route entry;
        nl_addr *destination = rtnl_route_get_dst(route);
        // A route with no destination address is taken as a default route, prefix length 0.
        entry.destinationPrefixLength = destination ? int(nl_addr_get_prefixlen(destination)) : 0;
        entry.unicast = rtnl_route_get_type(route) == RTN_UNICAST;
        // The lambda captures nothing, so it converts to the plain function pointer libnl wants;
        // the interface list reaches it through the void pointer.
        rtnl_route_foreach_nexthop(
            route,
            [](rtnl_nexthop *hop, void *list) {
                static_cast<QList<int> *>(list)->append(rtnl_route_nh_get_ifindex(hop));
            },
            &entry.interfaces);
        routes.append(entry);
    }
    nl_cache_free(cache);
    return routes;
}

} // namespace

RtnetlinkReachabilityMonitor::RtnetlinkReachabilityMonitor(QObject *parent)
    : ReachabilityMonitor(parent)
{ }

RtnetlinkReachabilityMonitor::~RtnetlinkReachabilityMonitor()
{
    stopNotifier();
}

bool RtnetlinkReachabilityMonitor::startNotifier()
{
    // Freeing any earlier sockets first lets a second start replace them rather than leak them.
    stopNotifier();
    m_events = nl_socket_alloc();
    m_queries = nl_socket_alloc();
    if (!m_events || !m_queries) {
        stopNotifier();
        return false;
    }
    // Multicast notices carry no sequence numbers that match our requests, so the check would
    // reject them.
    nl_socket_disable_seq_check(m_events);
    nl_socket_modify_cb(m_events, NL_CB_VALID, NL_CB_CUSTOM, ignoreMessage, nullptr);
    if (nl_connect(m_events, NETLINK_ROUTE) < 0 || nl_connect(m_queries, NETLINK_ROUTE) < 0
        || nl_socket_add_memberships(m_events, RTNLGRP_LINK, RTNLGRP_IPV4_ROUTE, RTNLGRP_IPV6_ROUTE,
                                     0)
            < 0
        || nl_socket_set_nonblocking(m_events) < 0) {
        stopNotifier();
        return false;
    }
    m_notifier =
        std::make_unique<QSocketNotifier>(nl_socket_get_fd(m_events), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this,
            &RtnetlinkReachabilityMonitor::drainEvents);
    resetReportedState();
    // The first report comes from the event loop too, like every later one.
    QMetaObject::invokeMethod(this, &RtnetlinkReachabilityMonitor::evaluate, Qt::QueuedConnection);
    return true;
}

void RtnetlinkReachabilityMonitor::stopNotifier()
{
    // The notifier goes before the sockets are freed, so it never watches a descriptor that is
    // already closed.
    m_notifier.reset();
    nl_socket_free(m_events);
    nl_socket_free(m_queries);
    m_events = nullptr;
    m_queries = nullptr;
}

void RtnetlinkReachabilityMonitor::drainEvents()
{
    // The events only say that something changed; the state is read afresh once they are read.
    while (m_events && nl_recvmsgs_default(m_events) >= 0) { }
    if (m_events)
        evaluate();
}

void RtnetlinkReachabilityMonitor::evaluate()
{
    // Each evaluation builds and frees new caches on the query socket, so nothing is carried over
    // from an earlier read.
    report(RouteReachability::isReachable(readRoutes(m_queries), readLinks(m_queries)));
}

} // namespace Linkpace
