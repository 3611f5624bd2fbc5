// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LocalHttpServer.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>

// The certificates of tests/fixtures/tls, valid until 2126: "localhost" (for localhost,
// 127.0.0.1 and ::1), "untrusted" (the same names, never trusted here) and "wrong-name" (for
// example.invalid only). Needs LINKPACE_FIXTURES.
namespace TlsFixtures {

inline QByteArray read(const QString &name, const char *suffix)
{
    QFile file(QStringLiteral(LINKPACE_FIXTURES "/tls/") + name + QLatin1String(suffix));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QSslCertificate certificate(const QString &name)
{
    return QSslCertificate(read(name, ".pem"));
}

// What a server presenting the certificate `name` needs.
inline QSslConfiguration server(const QString &name)
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(certificate(name));
    configuration.setPrivateKey(QSslKey(read(name, ".key"), QSsl::Ec));
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    return configuration;
}

// Every TLS client of the process trusts "localhost" and "wrong-name" from now on.
inline void trustFixtures()
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificate(certificate(QStringLiteral("localhost")));
    configuration.addCaCertificate(certificate(QStringLiteral("wrong-name")));
    QSslConfiguration::setDefaultConfiguration(configuration);
}

// A server on 127.0.0.1 presenting "localhost", which the process trusts; null when it cannot
// listen.
inline std::unique_ptr<LocalHttpServer> trustedServer()
{
    trustFixtures();
    auto local = std::make_unique<LocalHttpServer>(nullptr, server(QStringLiteral("localhost")));
    return local->listen(QHostAddress::LocalHost) ? std::move(local) : nullptr;
}

} // namespace TlsFixtures
