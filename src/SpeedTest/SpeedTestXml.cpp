// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpeedTestXml.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <QXmlStreamReader>

#include <cmath>
#include <functional>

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
    QXmlStreamReader reader(bytes);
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

float coordinate(const QString &text)
{
    static const QRegularExpression decimal(
        QStringLiteral(R"(\A[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\z)"));
    if (!decimal.match(text).hasMatch())
        return kUnknownCoordinate;
    bool ok = false;
    const float value = text.toFloat(&ok);
    return ok && std::isfinite(value) ? value : kUnknownCoordinate;
}

QString hostOf(const QString &host)
{
    return QUrl(QStringLiteral("http://") + host, QUrl::StrictMode).host();
}

ServerList parseServerList(const QByteArray &bytes, const ServerInfo &prototype)
{
    static const QStringList kPath {QStringLiteral("settings"), QStringLiteral("servers"),
                                    QStringLiteral("server")};
    ServerList result;
    bool found = false;
    const bool wellFormed = walk(bytes, kPath, [&](const QXmlStreamAttributes &attributes) {
        found = true;
        const auto value = [&attributes](const char *name) -> std::optional<QString> {
            const QString key = QString::fromLatin1(name);
            if (!attributes.hasAttribute(key))
                return std::nullopt;
            return attributes.value(key).toString();
        };
        const auto url = value("url"), lat = value("lat"), lon = value("lon"), name = value("name"),
                   country = value("country"), cc = value("cc"), sponsor = value("sponsor"),
                   id = value("id"), host = value("host");
        if (!url || !lat || !lon || !name || !country || !cc || !sponsor || !id || !host)
            return;
        ServerInfo server = prototype;
        server.hostname = hostOf(*host);
        const QUrl uploadUrl(*url, QUrl::StrictMode);
        if (server.hostname.isEmpty() || uploadUrl.host().isEmpty()
            || (uploadUrl.scheme() != u"http" && uploadUrl.scheme() != u"https"))
            return;
        server.uploadurl = *url;
        server.lat = coordinate(*lat);
        server.lon = coordinate(*lon);
        server.name = *name;
        server.country = *country;
        server.cc = *cc;
        server.sponsor = *sponsor;
        server.id = *id;
        result.servers.append(server);
    });
    if (!wellFormed) {
        result.servers.clear();
        result.status = Status::NotWellFormed;
    } else {
        result.status = found ? Status::Ok : Status::NothingFound;
    }
    return result;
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
