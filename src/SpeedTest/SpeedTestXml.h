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
    // The complete servers, in document order; `prototype`'s per-region fields filled in.
    QList<ServerInfo> servers;
};

// settings/servers/server elements; a server lacking one of its nine attributes, whose host
// forms no host name, or whose url is no http or https address, is skipped.
ServerList parseServerList(const QByteArray &bytes, const ServerInfo &prototype);

struct Config
{
    Status status = Status::NotWellFormed;
    // Absent when the client element lacks ip, lat, lon or isp.
    std::optional<Location> client;
};

// The first settings/client element.
Config parseConfig(const QByteArray &bytes);

// A latitude or longitude: the whole text a finite decimal number, else unknown.
float coordinate(const QString &text);

// The host of "http://" + `host` ("h:8080" gives "h"); empty when that forms no host.
QString hostOf(const QString &host);

} // namespace Linkpace::SpeedTestXml
