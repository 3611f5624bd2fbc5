#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QUrl>

#include <optional>

namespace Linkpace {

// The parts of HTTP/1.1 that the transfers on connections of their own share.
namespace HttpWire {

// A request head for `url` asking for the body as it is and for the connection to close after
// the answer; `fields` (each line ending in CRLF) go between Host and those.
QByteArray requestHead(QByteArrayView method, const QUrl &url, QByteArrayView fields = {});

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
