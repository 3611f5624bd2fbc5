#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QUrl>

#include <memory>
#include <optional>

class QObject;
class QTcpSocket;

namespace Linkpace {

// The parts of HTTP/1.1 that the transfers on connections of their own share.
namespace HttpWire {

// A request head for `url` asking for the body as it is and for the connection to close after
// the answer; `fields` (each line ending in CRLF) go between Host and those.
QByteArray requestHead(QByteArrayView method, const QUrl &url, QByteArrayView fields = {});

// A socket for `url`'s scheme (plain TCP for http, TLS with the usual peer verification for
// https) connecting to its host; `ready` runs on `context`'s thread once a request can be sent.
template<typename Ready>
std::unique_ptr<QTcpSocket> connectTo(const QUrl &url, const QObject *context, Ready ready);

// The answer head's fields that the transfers look at.
struct AnswerHead
{
    int status = 0;
    std::optional<qint64> contentLength;
    bool chunked = false;
    QByteArray location;
};

// `head` is the answer up to, not including, its empty line; nullopt when its status line is
// not HTTP.
std::optional<AnswerHead> parseAnswerHead(QByteArrayView head);

// An answer head longer than this is not one.
constexpr qsizetype kMaxAnswerHeadBytes = 64 * 1024;

} // namespace HttpWire
} // namespace Linkpace

#include <QSslSocket>
#include <QTcpSocket>

namespace Linkpace::HttpWire {

template<typename Ready>
std::unique_ptr<QTcpSocket> connectTo(const QUrl &url, const QObject *context, Ready ready)
{
    if (url.scheme() == QLatin1String("https")) {
        auto socket = std::make_unique<QSslSocket>();
        QObject::connect(socket.get(), &QSslSocket::encrypted, context, ready);
        socket->connectToHostEncrypted(url.host(), quint16(url.port(443)));
        return socket;
    }
    auto socket = std::make_unique<QTcpSocket>();
    QObject::connect(socket.get(), &QTcpSocket::connected, context, ready);
    socket->connectToHost(url.host(), quint16(url.port(80)));
    return socket;
}

} // namespace Linkpace::HttpWire
