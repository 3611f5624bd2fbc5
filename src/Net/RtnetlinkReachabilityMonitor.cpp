// SPDX-License-Identifier: GPL-3.0-or-later
#include "RtnetlinkReachabilityMonitor.h"

#include "RouteReachability.h"

#include <QSocketNotifier>

#include <linux/rtnetlink.h>
#include <sys/socket.h>

namespace Linkpace {

RtnetlinkReachabilityMonitor::RtnetlinkReachabilityMonitor(QObject *parent)
    : ReachabilityMonitor(parent)
{ }

RtnetlinkReachabilityMonitor::~RtnetlinkReachabilityMonitor()
{
    stopNotifier();
}

bool RtnetlinkReachabilityMonitor::startNotifier()
{
    stopNotifier();
    QString error;
    if (!m_events.open({RTNLGRP_LINK, RTNLGRP_IPV4_ROUTE, RTNLGRP_IPV6_ROUTE}, &error))
        return false;
    m_notifier = std::make_unique<QSocketNotifier>(m_events.descriptor(), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this,
            &RtnetlinkReachabilityMonitor::drainEvents);
    resetReportedState();
    // The first report comes from the event loop too, like every later one.
    QMetaObject::invokeMethod(this, &RtnetlinkReachabilityMonitor::evaluate, Qt::QueuedConnection);
    return true;
}

void RtnetlinkReachabilityMonitor::stopNotifier()
{
    m_notifier.reset();
    m_events.close();
}

void RtnetlinkReachabilityMonitor::drainEvents()
{
    // The events only say that something changed; the state is read afresh once they are read.
    m_events.drain();
    evaluate();
}

void RtnetlinkReachabilityMonitor::evaluate()
{
    if (!m_notifier) // stopped before a queued first report ran
        return;
    QString error;
    QList<RouteReachability::Link> links;
    QList<RouteReachability::Route> routes;
    ifinfomsg linkRequest = {};
    linkRequest.ifi_family = AF_UNSPEC;
    rtmsg routeRequest = {};
    routeRequest.rtm_family = AF_UNSPEC;
    const bool read =
        m_queries.dump(
            RTM_GETLINK, linkRequest,
            [&links](QByteArrayView reply) { return RouteReachability::addLinks(reply, links); },
            &error)
        && m_queries.dump(
            RTM_GETROUTE, routeRequest,
            [&routes](QByteArrayView reply) { return RouteReachability::addRoutes(reply, routes); },
            &error);
    if (read)
        report(RouteReachability::isReachable(routes, links));
}

} // namespace Linkpace
