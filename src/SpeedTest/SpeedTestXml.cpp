// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpeedTestXml.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace Linkpace::SpeedTestXml {

namespace {

// The service's documents are a few elements deep. A deeper one is refused: the reader keeps an
// entry per open element, so sixteen megabytes of nested elements would take gigabytes.
constexpr qsizetype kMaxDepth = 32;

// Calls `visit` for every element found at `path` (from the root), with the reader on its start
// tag. False when the document is not well-formed, nests deeper than kMaxDepth or declares a
// document type: the service sends none, and the entities of one can grow three megabytes into
// a million elements.
bool walk(const QByteArray &bytes, const QStringList &path,
          const std::function<void(const QXmlStreamAttributes &)> &visit)
{
    // Through a device the reader decodes a few kilobytes at a time; given the bytes, it would
    // decode them all at once, twice their size.
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&device);
    QStringList stack;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (stack.size() == kMaxDepth)
                return false;
            stack.append(reader.name().toString());
            if (stack == path)
                visit(reader.attributes());
            break;
        case QXmlStreamReader::EndElement:
            stack.removeLast();
            break;
        case QXmlStreamReader::DTD:
            return false;
        default:
            break;
        }
    }
    return !reader.hasError();
}

} // namespace

float coordinate(QStringView text)
{
    static const QRegularExpression decimal(
        QStringLiteral(R"(\A[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\z)"));
    if (!decimal.match(text).hasMatch())
        return kUnknownCoordinate;
    bool ok = false;
    const float value = text.toFloat(&ok);
    return ok && std::isfinite(value) ? value : kUnknownCoordinate;
}

QString coordinateText(float value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString hostOf(const QString &host)
{
    return QUrl(QStringLiteral("http://") + host, QUrl::StrictMode).host();
}

ServerList parseServerList(const QByteArray &bytes, const ServerInfo &prototype, const Keep &keep)
{
    static const QStringList kPath {QStringLiteral("settings"), QStringLiteral("servers"),
                                    QStringLiteral("server")};
    struct Kept
    {
        double distance; // from the position, or the place in the document without one
        qsizetype place;
        ServerInfo server;
    };
    // Nearest first, and of two as near the earlier: a heap of them has the one to drop on top.
    const auto nearer = [](const Kept &a, const Kept &b) {
        return a.distance != b.distance ? a.distance < b.distance : a.place < b.place;
    };
    std::vector<Kept> nearest;
    std::vector<Kept> ofRegion;
    qsizetype place = 0;
    bool found = false;
    const bool wellFormed = walk(bytes, kPath, [&](const QXmlStreamAttributes &attributes) {
        found = true;
        const auto value = [&attributes](const char *name) {
            return attributes.value(QLatin1StringView(name));
        };
        const QStringView url = value("url"), lat = value("lat"), lon = value("lon"),
                          name = value("name"), country = value("country"), cc = value("cc"),
                          sponsor = value("sponsor"), id = value("id"), host = value("host");
        for (QStringView attribute : {url, lat, lon, name, country, cc, sponsor, id, host}) {
            if (attribute.isNull())
                return;
        }
        const float latitude = coordinate(lat), longitude = coordinate(lon);
        Kept candidate {0, place++, prototype};
        if (!keep.position)
            candidate.distance = double(candidate.place);
        else if (latitude > kUnknownCoordinate && longitude > kUnknownCoordinate)
            candidate.distance = keep.position->distanceTo(latitude, longitude);
        else // never near
            candidate.distance = std::numeric_limits<double>::infinity();
        const bool isNear = qsizetype(nearest.size()) < keep.nearest
            || (keep.nearest > 0 && nearer(candidate, nearest.front()));
        const bool isOfRegion =
            keep.region && cc == *keep.region && qsizetype(ofRegion.size()) < keep.ofRegion;
        if (!isNear && !isOfRegion)
            return;
        ServerInfo &server = candidate.server;
        server.hostname = hostOf(host.toString());
        const QUrl uploadUrl(url.toString(), QUrl::StrictMode);
        if (server.hostname.isEmpty() || uploadUrl.host().isEmpty()
            || (uploadUrl.scheme() != u"http" && uploadUrl.scheme() != u"https"))
            return;
        server.lat = latitude;
        server.lon = longitude;
        server.uploadurl = url.toString();
        server.name = name.toString();
        server.country = country.toString();
        server.cc = cc.toString();
        server.sponsor = sponsor.toString();
        server.id = id.toString();
        if (isOfRegion)
            ofRegion.push_back(candidate);
        if (isNear) {
            nearest.push_back(std::move(candidate));
            std::push_heap(nearest.begin(), nearest.end(), nearer);
            if (qsizetype(nearest.size()) > keep.nearest) {
                std::pop_heap(nearest.begin(), nearest.end(), nearer);
                nearest.pop_back();
            }
        }
    });
    ServerList result;
    if (!wellFormed)
        return result;
    result.status = found ? Status::Ok : Status::NothingFound;
    std::vector<Kept> kept = std::move(nearest);
    kept.insert(kept.end(), ofRegion.begin(), ofRegion.end());
    std::sort(kept.begin(), kept.end(),
              [](const Kept &a, const Kept &b) { return a.place < b.place; });
    // A server of the region among the nearest is kept once.
    kept.erase(std::unique(kept.begin(), kept.end(),
                           [](const Kept &a, const Kept &b) { return a.place == b.place; }),
               kept.end());
    result.servers.reserve(qsizetype(kept.size()));
    for (Kept &server : kept)
        result.servers.append(std::move(server.server));
    return result;
}

QByteArray serverListDocument(const QList<ServerInfo> &servers)
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("settings"));
    writer.writeStartElement(QStringLiteral("servers"));
    for (const ServerInfo &server : servers) {
        writer.writeEmptyElement(QStringLiteral("server"));
        writer.writeAttribute(QStringLiteral("url"), server.uploadurl);
        writer.writeAttribute(QStringLiteral("lat"), coordinateText(server.lat));
        writer.writeAttribute(QStringLiteral("lon"), coordinateText(server.lon));
        writer.writeAttribute(QStringLiteral("name"), server.name);
        writer.writeAttribute(QStringLiteral("country"), server.country);
        writer.writeAttribute(QStringLiteral("cc"), server.cc);
        writer.writeAttribute(QStringLiteral("sponsor"), server.sponsor);
        writer.writeAttribute(QStringLiteral("id"), server.id);
        // A host name with colons is an IPv6 address, which reads as a host only in brackets.
        writer.writeAttribute(QStringLiteral("host"),
                              server.hostname.contains(u':') ? u'[' + server.hostname + u']'
                                                             : server.hostname);
    }
    writer.writeEndDocument();
    return bytes;
}

Config parseConfig(const QByteArray &bytes)
{
    static const QStringList kPath {QStringLiteral("settings"), QStringLiteral("client")};
    Config result;
    bool found = false;
    const bool wellFormed = walk(bytes, kPath, [&](const QXmlStreamAttributes &attributes) {
        if (found)
            return;
        found = true;
        for (const char *name : {"ip", "lat", "lon", "isp"}) {
            if (!attributes.hasAttribute(QString::fromLatin1(name)))
                return;
        }
        Location client;
        client.client_ip = attributes.value(QStringLiteral("ip")).toString();
        client.lat = coordinate(attributes.value(QStringLiteral("lat")).toString());
        client.lon = coordinate(attributes.value(QStringLiteral("lon")).toString());
        client.isp = attributes.value(QStringLiteral("isp")).toString();
        result.client = client;
    });
    if (!wellFormed)
        return {};
    result.status = found ? Status::Ok : Status::NothingFound;
    return result;
}

} // namespace Linkpace::SpeedTestXml
