// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LocalHttpServer.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QString>

#include <memory>
#include <sched.h>

// What the speed-test tests serve: server lists, the client configuration, and the test images
// on port 80 of a local address (their URLs carry no port).

inline QByteArray serverElement(const QString &id, double lat, const QString &host,
                                const QString &uploadUrl, const QString &cc = QStringLiteral("DE"))
{
    return QStringLiteral("<server url=\"%1\" lat=\"%2\" lon=\"0\" name=\"n\" country=\"c\" "
                          "cc=\"%3\" sponsor=\"s\" id=\"%4\" host=\"%5\"/>")
        .arg(uploadUrl)
        .arg(lat)
        .arg(cc, id, host)
        .toUtf8();
}

inline QByteArray serverList(const QList<QByteArray> &servers)
{
    return "<?xml version=\"1.0\"?><settings><servers>" + servers.join() + "</servers></settings>";
}

inline QByteArray configAt(double lat)
{
    return QStringLiteral("<settings><client ip=\"203.0.113.7\" lat=\"%1\" lon=\"0\" "
                          "isp=\"Example ISP\"/></settings>")
        .arg(lat)
        .toUtf8();
}

// Degrees of latitude per 10 km.
constexpr double k10km = 10.0 / 111.195;

// Where allowed, a network namespace of this process alone, so that port 80 of its loopback is
// free whatever the machine runs. Call before any socket is opened. False when the namespace was
// made but its loopback would not come up.
inline bool enterOwnNetworkNamespace()
{
    if (::unshare(CLONE_NEWNET) != 0)
        return true; // not allowed: the machine's own network, port 80 where it is free
    return QProcess::execute(QStringLiteral("ip"), {"link", "set", "lo", "up"}) == 0;
}

// A server on port 80 of a random 127.x.y.z address; null when no such address is free.
inline std::unique_ptr<LocalHttpServer> imageServer()
{
    auto server = std::make_unique<LocalHttpServer>();
    for (int attempt = 0; attempt < 20; ++attempt) {
        const QHostAddress address(QStringLiteral("127.%1.%2.%3")
                                       .arg(QRandomGenerator::global()->bounded(1, 255))
                                       .arg(QRandomGenerator::global()->bounded(1, 255))
                                       .arg(QRandomGenerator::global()->bounded(1, 255)));
        if (server->listen(address, 80))
            return server;
    }
    return nullptr;
}

// The host part of a server's base URL.
inline QString hostOf(const LocalHttpServer &server)
{
    return server.baseUrl().mid(7).section(':', 0, 0);
}

// The test images ("/speedtest/randomNxN.jpg", N × 64 bytes), the large file "/big" (1 MB), the
// latency file and the upload address "/upload"; `served` adds up the body bytes.
inline void serveImages(LocalHttpServer &images, qint64 &served)
{
    images.setHandler([&served](const LocalHttpServer::Request &request) {
        static const QRegularExpression image(R"(^/speedtest/random(\d+)x(\d+)\.jpg$)");
        const auto match = image.match(QString::fromLatin1(request.target));
        QByteArray body;
        if (match.hasMatch() && match.captured(1) == match.captured(2))
            body = QByteArray(match.captured(1).toInt() * 64, 'j');
        else if (request.target == "/big")
            body = QByteArray(1 << 20, 'b');
        else if (request.target == "/speedtest/latency.txt")
            return LocalHttpServer::answer("test=test");
        else if (request.target != "/upload" || request.method != "POST")
            return LocalHttpServer::answer("", 404);
        served += body.size();
        return LocalHttpServer::answer(body);
    });
}
