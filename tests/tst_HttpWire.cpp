// SPDX-License-Identifier: GPL-3.0-or-later
#include "Http/HttpWire.h"

#include <QTest>

using namespace Linkpace;
using State = HttpWire::ChunkedBody::State;

class tst_HttpWire : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A chunked body gives the same data and the same end whether it comes whole or a byte at a
    // time; bytes after its end are left to the caller.
    void chunkedBody_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<State>("state");
        QTest::addColumn<qint64>("data");
        QTest::addColumn<qsizetype>("left");
        // The two chunks carry 0x5 + 0xa = 15 data bytes; the ";name=value" extension adds no
        // data, and the trailer line is consumed up to the final blank line, so nothing is left
        // over.
        QTest::newRow("chunks, extension and trailer")
            << QByteArray("5\r\nhello\r\na;name=value\r\ncccccccccc\r\n0\r\nX-Checksum: 1\r\n\r\n")
            << State::Done << qint64(15) << qsizetype(0);
        // After the zero chunk and its blank line the body has ended, so the eight bytes of
        // "HTTP/1.1" must remain unconsumed for whatever reads next.
        QTest::newRow("bytes after the end") << QByteArray("1\r\n!\r\n0\r\n\r\nHTTP/1.1")
                                             << State::Done << qint64(1) << qsizetype(8);
        // Line ends made of a lone LF are accepted as well as CRLF.
        QTest::newRow("bare line feeds")
            << QByteArray("2\nab\n0\n\n") << State::Done << qint64(2) << qsizetype(0);
        // The size 0x10 asks for 16 bytes but only 3 arrive, so the 3 are delivered and the state
        // stays More.
        QTest::newRow("cut in a chunk")
            << QByteArray("10\r\nabc") << State::More << qint64(3) << qsizetype(0);
        QTest::newRow("size not hexadecimal")
            << QByteArray("zz\r\n") << State::Broken << qint64(0) << qsizetype(0);
        QTest::newRow("negative size")
            << QByteArray("-1\r\n") << State::Broken << qint64(0) << qsizetype(0);
        // Seventeen hex digits make 0x10000000000000000, one past the largest 64-bit value.
        QTest::newRow("size beyond 64 bits")
            << QByteArray("10000000000000000\r\n") << State::Broken << qint64(0) << qsizetype(0);
        // The two declared bytes "ab" are delivered before the "c", found where the line end
        // should be, breaks the body.
        QTest::newRow("data longer than its size")
            << QByteArray("2\r\nabc\r\n") << State::Broken << qint64(2) << qsizetype(0);
        // A size line of 5000 digits with no line end is rejected rather than buffered while
        // waiting for its end.
        QTest::newRow("endless size line")
            << QByteArray(5000, '1') << State::Broken << qint64(0) << qsizetype(0);
    }

    void chunkedBody()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(State, state);
        QFETCH(qint64, data);
        QFETCH(qsizetype, left);
        // Each row runs twice: once with the whole buffer in one call, then one byte per call, so
        // the outcome must not depend on where the input is split.
        for (const qsizetype piece : {bytes.size(), qsizetype(1)}) {
            HttpWire::ChunkedBody body;
            QByteArrayView rest(bytes);
            qint64 taken = 0;
            State reached = State::More;
            while (!rest.isEmpty() && reached == State::More) {
                QByteArrayView read = rest.first(std::min(piece, rest.size()));
                const qsizetype size = read.size();
                // take() shrinks `read` to the part it did not consume and adds the data bytes it
                // delivered to `taken`.
                reached = body.take(read, taken);
                // The consumed count is the view's size before the call minus its size after; for
                // example, with a 5-byte view left at 2 bytes, rest moves on by 3.
                rest = rest.sliced(size - read.size());
            }
            QCOMPARE(reached, state);
            QCOMPARE(taken, data);
            // Leftover bytes are checked only for Done, since a broken or unfinished body says
            // nothing about where reading stopped.
            if (state == State::Done)
                QCOMPARE(rest.size(), left);
        }
    }

    void answerHead_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<int>("status");
        QTest::addColumn<std::optional<qint64>>("length");
        QTest::addColumn<bool>("chunked");
        using L = std::optional<qint64>;
        QTest::newRow("length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 42") << 200
                                << L(42) << false;
        // With Transfer-Encoding chunked present, no content length is reported, even though a
        // lower-case content-length header is given.
        QTest::newRow("chunked beats a length")
            << QByteArray("HTTP/1.1 200 OK\r\ncontent-length: 2\r\nTransfer-Encoding: chunked")
            << 200 << L() << true;
        QTest::newRow("negative length")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: -5") << 200 << L() << false;
        QTest::newRow("no status number") << QByteArray("HTTP/1.1") << 1 << L() << false;
        QTest::newRow("not HTTP") << QByteArray("SSH-2.0-OpenSSH") << 0 << L() << false;
        QTest::newRow("empty") << QByteArray() << 0 << L() << false;
    }

    void answerHead()
    {
        QFETCH(QByteArray, head);
        QFETCH(int, status);
        QFETCH(std::optional<qint64>, length);
        QFETCH(bool, chunked);
        const auto answer = HttpWire::parseAnswerHead(head);
        // A status of 0 in a row means the head must not parse; any other value is the status the
        // answer must carry.
        QCOMPARE(answer.has_value(), status != 0);
        if (!answer)
            return;
        QCOMPARE(answer->status, status);
        QCOMPARE(answer->contentLength, length);
        QCOMPARE(answer->chunked, chunked);
    }
};

QTEST_GUILESS_MAIN(tst_HttpWire)
#include "tst_HttpWire.moc"
