#include "DefaultRoute.h"

#include <arpa/inet.h>
#include <cstring>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/socket.h>

namespace Linkpace {

namespace {

quint32 readU32(QByteArrayView data)
{
    quint32 value = 0;
    std::memcpy(&value, data.data(), std::min<size_t>(sizeof value, size_t(data.size())));
    return value;
}

std::optional<QString> dottedQuad(QByteArrayView data)
{
    char text[INET_ADDRSTRLEN];
    if (data.size() != 4 || !inet_ntop(AF_INET, data.data(), text, sizeof text))
        return std::nullopt;
    return QString::fromLatin1(text);
}

} // namespace

std::optional<bool> addDefaultRoutes(QByteArrayView reply, QList<DefaultRoute> &routes)
{
    bool wellFormed = true;
    const auto done = forEachRtnetlinkMessage(
        reply, sizeof(rtmsg), [&](quint16 type, QByteArrayView fixed, QByteArrayView attributes) {
            rtmsg header;
            std::memcpy(&header, fixed.data(), sizeof header);
            if (type != RTM_NEWROUTE || header.rtm_family != AF_INET || header.rtm_dst_len != 0
                || header.rtm_type != RTN_UNICAST)
                return;
            quint32 table = header.rtm_table;
            DefaultRoute route;
            wellFormed =
                forEachRtnetlinkAttribute(
                    attributes,
                    [&](quint16 kind, QByteArrayView data) {
                        if (kind == RTA_TABLE && data.size() >= 4)
                            table = readU32(data);
                        else if (kind == RTA_OIF && data.size() >= 4)
                            route.interfaceIndex = int(readU32(data));
                        else if (kind == RTA_GATEWAY)
                            route.router = dottedQuad(data);
                        else if (kind == RTA_PRIORITY && data.size() >= 4)
                            route.metric = readU32(data);
                        else if (kind == RTA_MULTIPATH
                                 && data.size() >= qsizetype(sizeof(rtnexthop))
                                 && route.interfaceIndex == 0) {
                            // Several next hops: the first one stands for the route.
                            rtnexthop hop;
                            std::memcpy(&hop, data.data(), sizeof hop);
                            const qsizetype length = std::min<qsizetype>(hop.rtnh_len, data.size());
                            route.interfaceIndex = hop.rtnh_ifindex;
                            if (length > qsizetype(RTNH_LENGTH(0)))
                                wellFormed =
                                    forEachRtnetlinkAttribute(
                                        data.sliced(RTNH_LENGTH(0), length - RTNH_LENGTH(0)),
                                        [&](quint16 hopKind, QByteArrayView hopData) {
                                            if (hopKind == RTA_GATEWAY)
                                                route.router = dottedQuad(hopData);
                                        })
                                    && wellFormed;
                        }
                    })
                && wellFormed;
            if (table == RT_TABLE_MAIN && route.interfaceIndex > 0)
                routes.append(route);
        });
    if (!wellFormed)
        return std::nullopt;
    return done;
}

std::optional<PrimaryRoute> primaryRoute(RtnetlinkSocket &socket, QString *error)
{
    rtmsg request = {};
    request.rtm_family = AF_INET;
    QList<DefaultRoute> routes;
    if (!socket.dump(
            RTM_GETROUTE, QByteArrayView(reinterpret_cast<const char *>(&request), sizeof request),
            [&routes](QByteArrayView reply) { return addDefaultRoutes(reply, routes); }, error))
        return std::nullopt;
    const auto lowest = std::min_element(
        routes.begin(), routes.end(),
        [](const DefaultRoute &a, const DefaultRoute &b) { return a.metric < b.metric; });
    if (lowest == routes.end())
        return std::nullopt;
    char name[IF_NAMESIZE];
    if (!if_indextoname(unsigned(lowest->interfaceIndex), name)) {
        *error = QStringLiteral("the default route's interface is gone");
        return std::nullopt;
    }
    return PrimaryRoute {QString::fromLocal8Bit(name), lowest->router};
}

} // namespace Linkpace
