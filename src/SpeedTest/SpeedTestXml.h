// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Location.h"
#include "ServerInfo.h"

#include <QByteArray>
#include <QList>

#include <optional>

namespace Linkpace::SpeedTestXml {

// The speed-test service's XML documents. Pure: bytes in, values out.

enum class Status {
    Ok,
    NotWellFormed, // not XML, cut short, nested deeper than 32, or with a document type declaration
    NothingFound, // well-formed, but no settings/servers/server (or settings/client) element
};

struct ServerList
{
    Status status = Status::NotWellFormed;
    // The complete servers kept, in document order; `prototype`'s per-region fields filled in.
    QList<ServerInfo> servers;
};

// Which servers of a list are kept. Only the nearest are ever chosen, and a list may name any
// number: a hundred thousand would take hundreds of megabytes.
struct Keep
{
    // The `nearest` servers nearest to this position (those whose position does not read come
    // last). Without one nothing tells near from far: the first `nearest` in document order,
    // until a look with the position reads the list again.
    std::optional<Location> position;
    qsizetype nearest = 1000;
    // Besides them, the first `ofRegion` servers of this country, for a choice made without a
    // position.
    std::optional<QString> region;
    qsizetype ofRegion = 3;
};

// settings/servers/server elements, those `keep` says; a server lacking one of its nine
// attributes, whose host forms no host name, or whose url is no http or https address, is
// skipped. Read a piece at a time: the memory it takes grows with the servers kept, not with the
// document.
ServerList parseServerList(const QByteArray &bytes, const ServerInfo &prototype,
                           const Keep &keep = {});

// A server list that parseServerList reads back as `servers` (their per-region fields aside).
QByteArray serverListDocument(const QList<ServerInfo> &servers);

struct Config
{
    Status status = Status::NotWellFormed;
    // Absent when the client element lacks ip, lat, lon or isp.
    std::optional<Location> client;
};

// The first settings/client element.
Config parseConfig(const QByteArray &bytes);

// A latitude or longitude: the whole text a finite decimal number, else unknown.
float coordinate(QStringView text);
// The shortest text that coordinate() reads back as `value`.
QString coordinateText(float value);

// The host of "http://" + `host` ("h:8080" gives "h"); empty when that forms no host.
QString hostOf(const QString &host);

} // namespace Linkpace::SpeedTestXml
