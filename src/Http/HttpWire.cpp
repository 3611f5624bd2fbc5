// SPDX-License-Identifier: GPL-3.0-or-later
#include "HttpWire.h"

#include <QList>

#include <algorithm>

namespace Linkpace::HttpWire {

// Builds the request line, the Host field, the caller's `fields` (each ending in CRLF, since they
// are pasted as given), then asks for no compression and a closed connection, so the peer may end
// a body without framing by closing. An empty path becomes "/".
QByteArray requestHead(QByteArrayView method, const QUrl &url, QByteArrayView fields)
{
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    // An IPv6 literal holds colons, so it is bracketed to keep the port apart: host ::1 with port
    // 8080 gives "[::1]:8080".
    if (host.contains(':'))
        host = '[' + host + ']';
    // -1 means the URL names no port; Host then leaves it out.
    if (url.port() != -1)
        host += ':' + QByteArray::number(url.port());
    return method.toByteArray() + ' ' + target + " HTTP/1.1\r\nHost: " + host + "\r\n"
        + fields.toByteArray() + "Accept-Encoding: identity\r\nConnection: close\r\n\r\n";
}

// Takes the head without its empty line. Lines split on LF alone; trimming drops each CR. An
// unreadable status code reads as 0 and becomes 1, so a parsed head never leaves the status at 0,
// which callers read as no head yet.
std::optional<AnswerHead> parseAnswerHead(QByteArrayView head)
{
    const QList<QByteArray> lines = head.toByteArray().split('\n');
    const QList<QByteArray> statusLine = lines.first().trimmed().split(' ');
    if (!statusLine.first().startsWith("HTTP/"))
        return std::nullopt;
    AnswerHead answer;
    answer.status = std::max(1, statusLine.value(1).toInt());
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        const qsizetype colon = line.indexOf(':');
        // Lines with no colon, or with nothing before it, are skipped.
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            bool ok = false;
            const qint64 length = value.toLongLong(&ok);
            // A negative or non-numeric length is ignored, as if none were given.
            if (ok && length >= 0)
                answer.contentLength = length;
        } else if (name == "transfer-encoding") {
            // When a field repeats, the last one wins.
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

// Eats from the front of `bytes`, adds the chunk data's size to `data` and appends the data to
// `keep` when given; at Done it stops, leaving the rest in `bytes`.
ChunkedBody::State ChunkedBody::take(QByteArrayView &bytes, qint64 &data, QByteArray *keep)
{
    while (!bytes.isEmpty() && m_part != Part::Done) {
        if (m_part == Part::Data) {
            const qint64 taken = std::min<qint64>(bytes.size(), m_dataLeft);
            if (keep)
                keep->append(bytes.first(taken));
            bytes = bytes.sliced(taken);
            m_dataLeft -= taken;
            data += taken;
            if (m_dataLeft == 0)
                m_part = Part::DataEnd;
            continue;
        }
        const qsizetype newline = bytes.indexOf('\n');
        m_line += bytes.first(newline < 0 ? bytes.size() : newline + 1);
        bytes = newline < 0 ? QByteArrayView() : bytes.sliced(newline + 1);
        // Checked before the newline is known, so an endless line is held to the limit plus one
        // read.
        if (m_line.size() > kMaxLineBytes)
            return State::Broken;
        if (newline < 0)
            break;
        const QByteArray line = m_line.trimmed();
        m_line.clear();
        if (takeLine(line) == State::Broken)
            return State::Broken;
    }
    return m_part == Part::Done ? State::Done : State::More;
}

ChunkedBody::State ChunkedBody::takeLine(const QByteArray &line)
{
    switch (m_part) {
    case Part::Size: {
        const qsizetype extension = line.indexOf(';');
        // Extensions after ';' are dropped: "1a;x=y" gives 26 data bytes.
        const QByteArray digits = (extension < 0 ? line : line.left(extension)).trimmed();
        bool ok = false;
        m_dataLeft = digits.toLongLong(&ok, 16);
        if (!ok || m_dataLeft < 0)
            return State::Broken;
        // A zero size marks the last chunk; trailer lines follow until an empty one.
        m_part = m_dataLeft == 0 ? Part::Trailer : Part::Data;
        return State::More;
    }
    case Part::DataEnd:
        m_part = Part::Size;
        // The data must be followed by a bare line end.
        return line.isEmpty() ? State::More : State::Broken;
    case Part::Trailer:
        if (line.isEmpty())
            m_part = Part::Done;
        return State::More;
    case Part::Data:
    case Part::Done:
        break;
    }
    return State::More;
}

} // namespace Linkpace::HttpWire
