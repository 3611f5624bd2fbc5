/*
 * Builds HTTP/1.1 request heads and reads the fields of answer heads, for the transfers that speak
 * HTTP over their own sockets.
 */
#include "HttpWire.h"

#include <QList>

namespace Linkpace::HttpWire {

QByteArray requestHead(QByteArrayView method, const QUrl &url, QByteArrayView fields)
{
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    // Only an IPv6 literal holds colons here, so it is bracketed: host "::1" with port 80 gives
    // "[::1]:80".
    if (host.contains(':'))
        host = '[' + host + ']';
    // port() is -1 when the URL names none; Host then carries no port.
    if (url.port() != -1)
        host += ':' + QByteArray::number(url.port());
    return method.toByteArray() + ' ' + target + " HTTP/1.1\r\nHost: " + host + "\r\n"
        + fields.toByteArray() + "Accept-Encoding: identity\r\nConnection: close\r\n\r\n";
}

std::optional<AnswerHead> parseAnswerHead(QByteArrayView head)
{
    // Splitting on LF leaves each line's CR in place; the trimming below removes it.
    const QList<QByteArray> lines = head.toByteArray().split('\n');
    const QList<QByteArray> statusLine = lines.first().trimmed().split(' ');
    if (!statusLine.first().startsWith("HTTP/"))
        return std::nullopt;
    AnswerHead answer;
    // A missing or non-numeric code reads as 0 and is raised to 1, so a parsed head never keeps
    // the default 0.
    answer.status = std::max(1, statusLine.value(1).toInt());
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        const qsizetype colon = line.indexOf(':');
        // Lines without a colon, or starting with one, are skipped.
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            bool ok = false;
            const qint64 length = value.toLongLong(&ok);
            // Negative or unparsable lengths leave the length absent.
            if (ok && length >= 0)
                answer.contentLength = length;
        } else if (name == "transfer-encoding") {
            // "gzip, chunked" counts as chunked. A later Transfer-Encoding line overrides an
            // earlier one.
            answer.chunked = value.toLower().endsWith("chunked");
        } else if (name == "location") {
            answer.location = value;
        }
    }
    // A chunked body ends by its own framing, whatever length is given beside it.
    if (answer.chunked)
        answer.contentLength.reset();
    return answer;
}

} // namespace Linkpace::HttpWire
