// SPDX-License-Identifier: GPL-3.0-or-later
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

// A body sent in chunks, read as it comes in pieces of any size: sizes, extensions and trailer
// lines are taken apart from the chunks' data.
class ChunkedBody
{
public:
    enum class State { More, Done, Broken };

    // Takes what it can from the start of `bytes` (all of it, unless the body ends or breaks
    // there) and adds the size of the chunk data among it to `data`; with `keep`, appends that
    // data to it too.
    State take(QByteArrayView &bytes, qint64 &data, QByteArray *keep = nullptr);
    // The bytes still to come of the chunk being read; 0 between chunks.
    qint64 dataLeft() const { return m_part == Part::Data ? m_dataLeft : 0; }

    // A size or trailer line longer than this is no chunk framing.
    static constexpr qsizetype kMaxLineBytes = 4096;

private:
    enum class Part { Size, Data, DataEnd, Trailer, Done };

    // Handles one whole line of the framing.
    State takeLine(const QByteArray &line);

    Part m_part = Part::Size;
    qint64 m_dataLeft = 0;
    QByteArray m_line; // a line while it comes in
};

} // namespace HttpWire
} // namespace Linkpace
