// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: an answer's head and a chunked body as a peer sends them, the body in pieces
// of sizes the input chooses, as reads from a socket cut it.
#include "Http/HttpWire.h"

#include <cstddef>
#include <cstdint>

using namespace Linkpace;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArrayView input(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const qsizetype headEnd = input.indexOf("\r\n\r\n");
    if (const auto head = HttpWire::parseAnswerHead(headEnd < 0 ? input : input.first(headEnd))) {
        if (head->status < 1 || (head->contentLength && *head->contentLength < 0)
            || (head->chunked && head->contentLength))
            __builtin_trap();
    }

    // The first byte: how many bytes each read brings (1 to 256).
    const qsizetype piece = qsizetype(data[0]) + 1;
    QByteArrayView rest = headEnd < 0 ? input : input.sliced(headEnd + 4);
    HttpWire::ChunkedBody body;
    QByteArray kept;
    while (!rest.isEmpty()) {
        QByteArrayView read = rest.first(std::min(piece, rest.size()));
        const qsizetype before = read.size();
        const qsizetype keptBefore = kept.size();
        qint64 chunkData = 0;
        const HttpWire::ChunkedBody::State state = body.take(read, chunkData, &kept);
        if (chunkData < 0 || chunkData > before - read.size() || body.dataLeft() < 0)
            __builtin_trap(); // more chunk data than bytes taken
        if (kept.size() - keptBefore != chunkData)
            __builtin_trap(); // the kept data is not the data counted
        if (state != HttpWire::ChunkedBody::State::More)
            break;
        if (!read.isEmpty())
            __builtin_trap(); // a body still open takes every byte it is given
        rest = rest.sliced(before);
    }
    return 0;
}
