// SPDX-License-Identifier: GPL-3.0-or-later
#include "FloodingPeer.h"
#include "TlsFixtures.h"
#include "TransferTest.h"

#include "Http/HttpGetTransfer.h"
#include "Http/NetworkSession.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <QMutex>

#include <atomic>

using namespace Linkpace;

namespace {

// 7 × 1048576 = 7,340,032 bytes, the largest body in the whole-body rows, both plain and over TLS.
constexpr qint64 kLargeBody = 7 * 1048576;
// 2^40 = 1,099,511,627,776 bytes, the length the endless peer announces; no test can take that
// much, so a count below it shows that reading stopped.
constexpr qint64 kEndlessLength = qint64(1) << 40;

// Ties CountedTransfer to HttpGetTransfer; the 60000 ms default keeps the idle time-out out of the
// way unless a test passes a short one, as badPeersEnd does with 300.
struct Download : CountedTransfer<HttpGetTransfer>
{
    explicit Download(const QUrl &url, int idleTimeoutMs = 60000)
        : CountedTransfer(url, idleTimeoutMs)
    { }
};

// A peer that answers a request head with bytes of its own making.
class RawPeer final : public QObject
{
public:
    using Answer = std::function<void(QTcpSocket *peer)>;

    // The answer runs at most once for the peer's whole life, after a blank line has arrived, so a
    // second connection to the same peer is accepted but never answered.
    explicit RawPeer(Answer answer) : m_answer(std::move(answer))
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *peer = m_server.nextPendingConnection();
            // Each accepted socket that disconnects adds one; tests wait for it to reach 1 to see
            // that the client closed its side.
            connect(peer, &QTcpSocket::disconnected, this, [this] { ++closed; });
            connect(peer, &QTcpSocket::readyRead, this, [this, peer] {
                m_head += peer->readAll();
                // The head is searched across everything read so far, so a head split over several
                // reads still ends; std::exchange sets the flag and returns its old value, which
                // lets only the first match answer.
                if (m_head.contains("\r\n\r\n") && !std::exchange(m_answered, true))
                    m_answer(peer);
            });
        });
        // With no port given, the system picks a free one, which url() reads back.
        m_server.listen(QHostAddress::LocalHost);
    }

    QUrl url() const
    {
        // The path is fixed: the peer answers whatever target it is asked for.
        return QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(m_server.serverPort()));
    }

    // Answers with a body that never ends, written as fast as it is taken.
    static Answer endless()
    {
        return [](QTcpSocket *peer) {
            // The head announces kEndlessLength, so the client never sees the body end by its
            // framing.
            peer->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(kEndlessLength)
                        + "\r\n\r\n");
            const QByteArray block(1048576, 'x');
            // Keeps at least one block queued: with 400000 bytes pending, one write brings it to
            // 1,448,576 and the loop stops, so the peer sends as fast as the client reads and no
            // faster.
            const auto topUp = [peer, block] {
                while (peer->bytesToWrite() < block.size())
                    peer->write(block);
            };
            // The socket is the context, so the refill stops with the socket.
            connect(peer, &QTcpSocket::bytesWritten, peer, topUp);
            topUp();
        };
    }

    int closed = 0;

private:
    Answer m_answer;
    QTcpServer m_server;
    QByteArray m_head;
    bool m_answered = false;
};

// Frames one chunk as hex size, optional extension, CRLF, data, CRLF: chunk("hello") gives
// "5\r\nhello\r\n", and 300000 bytes give the size "493e0".
QByteArray chunk(const QByteArray &data, const QByteArray &extension = {})
{
    return QByteArray::number(data.size(), 16) + extension + "\r\n" + data + "\r\n";
}

} // namespace

// Uses m_server and url() from TransferTest; rows that need other peers build their own RawPeer or
// session.
class tst_HttpGetTransfer : public TransferTest
{
    Q_OBJECT

private Q_SLOTS:
    void getsTheWholeBody_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("tls");
        QTest::newRow("empty") << qint64(0) << false;
        QTest::newRow("one byte") << qint64(1) << false;
        QTest::newRow("100 KB") << qint64(100000) << false;
        QTest::newRow("7 MiB") << kLargeBody << false;
        QTest::newRow("100 KB over TLS") << qint64(100000) << true;
        QTest::newRow("7 MiB over TLS") << kLargeBody << true;
    }

    void getsTheWholeBody()
    {
        QFETCH(qint64, size);
        QFETCH(bool, tls);
        if (tls) {
            // TLS rows swap the default server for a trusted TLS one; QVERIFY stops the row if
            // none could be made.
            m_server = TlsFixtures::trustedServer();
            QVERIFY(m_server);
        }
        m_server->setHandler([size](const LocalHttpServer::Request &) {
            return LocalHttpServer::answer(QByteArray(size, 'b'));
        });
        // The query string checks that the target is sent as given.
        Download download(url("/speedtest/random350x350.jpg?x=1"));
        download.transfer.start();
        QTRY_COMPARE(download.finished.count(), 1);

        const QList<LocalHttpServer::Request> requests = m_server->requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].method, QByteArray("GET"));
        QCOMPARE(requests[0].target, QByteArray("/speedtest/random350x350.jpg?x=1"));
        // The host header carries the port, since the server does not listen on the scheme's
        // default port.
        QCOMPARE(requests[0].headers.value("host"),
                 QByteArray("127.0.0.1:" + QByteArray::number(m_server->port())));
        QCOMPARE(requests[0].headers.value("accept-encoding"), QByteArray("identity"));
        QCOMPARE(requests[0].headers.value("connection"), QByteArray("close"));
        QCOMPARE(download.transfer.httpStatus(), 200);
        // The count must equal the body exactly, and no report may be zero or negative.
        QCOMPARE(download.counted, size);
        QCOMPARE(download.nonPositiveReports, 0);
        // QTRY because the server can see the close after finished has been emitted.
        QTRY_COMPARE(m_server->openConnections(), 0);
    }

    // Each body ends by its framing, also when the peer keeps the connection open after it;
    // only body bytes are counted.
    void bodyFramings_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("peerCloses");
        QTest::addColumn<qint64>("body");
        const QByteArray chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
        // Body bytes are 5 + 300000 + 1 = 300006; the extension, chunk sizes and trailer line are
        // not counted.
        QTest::newRow("chunked, small chunks, extension and trailer") << chunked + chunk("hello")
                + chunk(QByteArray(300000, 'c'), ";name=value") + chunk("!")
                + "0\r\nX-Checksum: 1\r\n\r\n" << false << qint64(300006);
        QTest::newRow("chunked, a large chunk")
            << chunked + chunk(QByteArray(3 * 1048576, 'c')) + chunk("end") + "0\r\n\r\n"
            << false << qint64(3 * 1048576 + 3);
        // Chunked framing wins over the length: the 5 chunk bytes are counted, not the 2 the
        // length gives.
        QTest::newRow("chunked, length beside it ignored")
            << "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nTransfer-Encoding: chunked\r\n\r\n"
                + chunk("12345") + "0\r\n\r\n"
            << false << qint64(5);
        // The only row where the body ends by the peer closing, so peerCloses is set.
        QTest::newRow("until close") << "HTTP/1.1 200 OK\r\n\r\n" + QByteArray(1048576 + 17, 'u')
                                     << true << qint64(1048576 + 17);
        QTest::newRow("length, connection kept")
            << "HTTP/1.1 200 OK\r\nContent-Length: 3145728\r\n\r\n" + QByteArray(3145728, 'l')
            << false << qint64(3145728);
        // 3000 bytes follow the head but only the first 1000, as the length says, count.
        QTest::newRow("more bytes than the length")
            << "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + QByteArray(3000, 'l') << false
            << qint64(1000);
        // The 100 Continue head is passed over; only the 4 bytes after the 200 head count.
        QTest::newRow("interim answer first") << QByteArray(
            "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nbody")
                                              << false << qint64(4);
    }

    void bodyFramings()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, peerCloses);
        QFETCH(qint64, body);
        RawPeer peer([&](QTcpSocket *socket) {
            // The head in two pieces, as a slow peer may send it.
            socket->write(answer.left(10));
            // flush hands the first piece to the kernel before the rest is queued, so it can
            // arrive on its own.
            socket->flush();
            socket->write(answer.mid(10));
            // disconnectFromHost waits until queued data is written, so the whole answer goes out
            // before the close.
            if (peerCloses)
                socket->disconnectFromHost();
        });
        Download download(peer.url());
        download.transfer.start();
        QTRY_COMPARE(download.finished.count(), 1);
        QCOMPARE(download.counted, body);
        QCOMPARE(download.nonPositiveReports, 0);
        QCOMPARE(download.transfer.httpStatus(), 200);
    }

    void redirects_data()
    {
        QTest::addColumn<QByteArray>("location");
        QTest::addColumn<int>("requests");
        QTest::addColumn<qint64>("counted");
        QTest::addColumn<int>("status");
        // A relative Location on the same scheme is followed: two requests, and only the 5000-byte
        // target body counts.
        QTest::newRow("same scheme, followed") << QByteArray("/target") << 2 << qint64(5000) << 200;
        // A redirect to https is not followed; the 302 is reported and nothing counted.
        QTest::newRow("other scheme, refused")
            << QByteArray("https://127.0.0.1/target") << 1 << qint64(0) << 302;
        // /start redirects to itself; the transfer stops after six requests in all and reports the
        // last 302.
        QTest::newRow("endless, given up") << QByteArray("/start") << 6 << qint64(0) << 302;
    }

    void redirects()
    {
        QFETCH(QByteArray, location);
        QFETCH(int, requests);
        QFETCH(qint64, counted);
        QFETCH(int, status);
        m_server->setHandler([&location](const LocalHttpServer::Request &request) {
            if (request.target == "/target")
                return LocalHttpServer::answer(QByteArray(5000, 't'));
            // The redirect's own body is no test data.
            LocalHttpServer::Response response = LocalHttpServer::answer("moved", 302);
            response.headers.append({"Location", location});
            return response;
        });
        Download download(url("/start"));
        download.transfer.start();
        QTRY_COMPARE(download.finished.count(), 1);
        QCOMPARE(m_server->requests().size(), requests);
        QCOMPARE(download.counted, counted);
        QCOMPARE(download.transfer.httpStatus(), status);
        QTRY_COMPARE(m_server->openConnections(), 0);
    }

    void errorStatusIsNotCounted()
    {
        m_server->setHandler([](const LocalHttpServer::Request &) {
            return LocalHttpServer::answer(QByteArray(100000, 'e'), 404);
        });
        Download download(url("/missing.jpg"));
        download.transfer.start();
        QTRY_COMPARE(download.finished.count(), 1);
        QCOMPARE(download.transfer.httpStatus(), 404);
        QCOMPARE(download.counted, 0);
        QTRY_COMPARE(m_server->openConnections(), 0);
    }

    // Whatever goes wrong, the transfer ends, counting what body came and never more.
    void badPeersEnd_data()
    {
        QTest::addColumn<QString>("peer");
        QTest::addColumn<qint64>("counted");
        // "stall" and "reset" come from LocalHttpServer; the in-body rows come from RawPeer, which
        // sends 1000 of 1048576 promised bytes.
        QTest::newRow("stalls before answering") << "stall" << qint64(0);
        QTest::newRow("stalls in the body") << "stall in body" << qint64(1000);
        QTest::newRow("resets") << "reset" << qint64(0);
        QTest::newRow("closes in the body") << "close in body" << qint64(1000);
        QTest::newRow("refuses the connection") << "refuse" << qint64(0);
        QTest::newRow("answers no HTTP") << "garbage" << qint64(0);
    }

    void badPeersEnd()
    {
        QFETCH(QString, peer);
        QFETCH(qint64, counted);
        const QByteArray partial =
            "HTTP/1.1 200 OK\r\nContent-Length: 1048576\r\n\r\n" + QByteArray(1000, 'p');
        RawPeer raw([&](QTcpSocket *socket) {
            // The garbage row sends a line with no HTTP status line and then closes.
            socket->write(peer == "garbage" ? QByteArray("SSH-2.0-OpenSSH\r\n\r\n") : partial);
            if (peer == "close in body" || peer == "garbage")
                socket->disconnectFromHost();
        });
        m_server->setHandler([&peer](const LocalHttpServer::Request &) {
            LocalHttpServer::Response response;
            response.kind = peer == "reset" ? LocalHttpServer::Response::Kind::Reset
                                            : LocalHttpServer::Response::Kind::Stall;
            return response;
        });
        // A refused connection is made by taking the server's URL and then destroying the server,
        // so nothing listens on that port.
        QUrl target = url("/big.bin");
        if (peer == "refuse")
            m_server.reset();
        else if (peer != "stall" && peer != "reset")
            target = raw.url();
        // A 300 ms idle time-out lets the stall rows end well inside QTRY's default five seconds.
        Download download(target, 300);
        download.transfer.start();
        QTRY_COMPARE(download.finished.count(), 1);
        QCOMPARE(download.counted, counted);
        // No server remains to check in the refuse row.
        if (m_server)
            QTRY_COMPARE(m_server->openConnections(), 0);
    }

    void abortStopsAtOnce()
    {
        RawPeer peer(RawPeer::endless());
        Download download(peer.url());
        download.transfer.start();
        QTRY_VERIFY(download.counted > 0);
        download.transfer.abort();
        // Plain QCOMPARE: abort must emit finished before it returns.
        QCOMPARE(download.finished.count(), 1);
        const qint64 counted = download.counted;
        QTRY_COMPARE(peer.closed, 1);
        // While QTRY spun the event loop the peer kept sending, yet the count did not move.
        QCOMPARE(download.counted, counted);
        QVERIFY(counted < kEndlessLength);
        // A second abort emits nothing more.
        download.transfer.abort();
        QCOMPARE(download.finished.count(), 1);
    }

    // A transfer destroyed while it reads says nothing more and closes its connection.
    void destroyedWhileReading()
    {
        RawPeer peer(RawPeer::endless());
        auto download = std::make_unique<Download>(peer.url());
        int finished = 0;
        // Counts finished on a connection of its own, since the Download holding the spy is
        // destroyed below.
        connect(&download->transfer, &HttpTransfer::finished, this, [&finished] { ++finished; });
        download->transfer.start();
        QTRY_VERIFY(download->counted > 0);
        // Destroying the transfer mid-read must neither emit finished nor leave the socket open.
        download.reset();
        QCOMPARE(finished, 0);
        QTRY_COMPARE(peer.closed, 1);
    }

    // The session's downloads run on its thread and end with cancelAll.
    void sessionCancelsDownloads()
    {
        RawPeer peer(RawPeer::endless());
        NetworkSession session(QStringLiteral("test downloads"));
        // Atomics because the callback runs on the session's thread while the test thread reads
        // them.
        std::atomic<qint64> received = 0;
        std::atomic<bool> onSessionThread = true;
        session.download(peer.url(), 60000, [&](qint64 bytes) {
            // Once any call runs on the test's thread, the flag stays false.
            onSessionThread = onSessionThread && QThread::currentThread() != thread();
            received += bytes;
        });
        QTRY_VERIFY(received > 0);
        session.cancelAll();
        QTRY_COMPARE(peer.closed, 1);
        // The count is taken after the peer saw the close; stop() then joins, and any late
        // callback would change it.
        const qint64 afterCancel = received;
        session.stop(); // no callback can be pending past this
        QCOMPARE(received, afterCancel);
        QVERIFY(onSessionThread);
    }

    // stop() ends the downloads still running, also while the session's thread is busy with
    // them, before the thread goes.
    void sessionStopEndsDownloads()
    {
        RawPeer peer(RawPeer::endless());
        NetworkSession session(QStringLiteral("test downloads"));
        std::atomic<qint64> received = 0;
        session.download(peer.url(), 60000, [&](qint64 bytes) { received += bytes; });
        QTRY_VERIFY(received > 0);
        // No cancelAll first: stop() alone must end the running download.
        session.stop();
        QTRY_COMPARE(peer.closed, 1);
    }

    // A fetch keeps the body of a success and tells why it has none otherwise.
    void sessionFetches_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error"); // empty: none
        // The fetch limit is 1024 in every row: exactly 1024 bytes pass, and 1025 without a length
        // are refused.
        QTest::newRow("length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello")
                                << QByteArray("hello") << 200 << QString();
        QTest::newRow("chunked") << "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                + chunk("hel") + chunk("lo") + "0\r\n\r\n"
                                 << QByteArray("hello") << 200 << QString();
        QTest::newRow("until close") << QByteArray("HTTP/1.1 200 OK\r\n\r\nhello")
                                     << QByteArray("hello") << 200 << QString();
        QTest::newRow("at the limit")
            << "HTTP/1.1 200 OK\r\nContent-Length: 1024\r\n\r\n" + QByteArray(1024, 'l')
            << QByteArray(1024, 'l') << 200 << QString();
        QTest::newRow("one byte beyond the limit, without length") << "HTTP/1.1 200 OK\r\n\r\n"
                + QByteArray(1025, 'l') << QByteArray() << 200 << "Reply larger than the limit";
        // A 404 keeps its status but drops its body.
        QTest::newRow("an error status")
            << QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone") << QByteArray()
            << 404 << "HTTP status 404";
        // 5 of 10 promised bytes, then the close.
        QTest::newRow("cut short")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhello") << QByteArray()
            << 200 << "The connection closed before the answer ended";
    }

    void sessionFetches()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, error);
        RawPeer peer([&](QTcpSocket *socket) {
            socket->write(answer);
            socket->disconnectFromHost();
        });
        NetworkSession session(QStringLiteral("test fetches"));
        // The reply is written on the session's thread and read here, so both sides take the
        // mutex.
        QMutex mutex;
        std::optional<NetworkSession::Reply> reply;
        session.fetch(
            peer.url(), 1024,
            [&](const NetworkSession::Reply &done) {
                QMutexLocker lock(&mutex);
                reply = done;
            },
            10000, 10000);
        // The lambda runs on each poll and holds the lock only while it checks.
        QTRY_VERIFY([&] {
            QMutexLocker lock(&mutex);
            return reply.has_value();
        }());
        QCOMPARE(reply->data, body);
        QCOMPARE(reply->httpStatus, status);
        QCOMPARE(reply->error.value_or(QString()), error);
    }

    // A peer that means harm (a trickle, or an answer without end) gets its connection closed
    // within the fetch's limits: no more than the limits are taken from it, and the fetch fails
    // at once rather than at its deadlines.
    void sessionFetchEndsHostileAnswers_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("fill");
        QTest::addColumn<int>("intervalMs");
        QTest::addColumn<int>("deadlineMs");
        QTest::addColumn<QString>("error");
        const QByteArray block(65536, 'x');
        QByteArray lines;
        // Each padding line is 11 + 100 + 2 = 113 bytes; 580 of them make 65540 bytes, a head with
        // no blank line.
        while (lines.size() < block.size())
            lines += "X-Padding: " + QByteArray(100, 'p') + "\r\n";
        QTest::newRow("a head without end")
            << QByteArray("HTTP/1.1 200 OK\r\n") << lines << 0 << 60000
            << "The answer's head is longer than 65536 bytes";
        QTest::newRow("a body without end") << QByteArray("HTTP/1.1 200 OK\r\n\r\n") << block << 0
                                            << 60000 << "Reply larger than the limit";
        // 7fffffffffffffff is 2^63 − 1, far beyond the 16 MiB limit.
        QTest::newRow("a chunk of 2^63 bytes")
            << QByteArray(
                   "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n7fffffffffffffff\r\n")
            << block << 0 << 60000 << "Reply larger than the limit";
        QTest::newRow("a length of 2 GiB")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 2147483648\r\n\r\n") << block << 0
            << 60000 << "Reply larger than the limit";
        // One byte every 100 ms against a 1000 ms deadline gives about 10 of 1000 bytes, so the
        // fetch fails by its deadline.
        QTest::newRow("a byte now and then")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n") << QByteArray("<")
            << 100 << 1000 << "No whole answer within 1 s";
    }

    void sessionFetchEndsHostileAnswers()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, fill);
        QFETCH(int, intervalMs);
        QFETCH(int, deadlineMs);
        QFETCH(QString, error);
        // 16 × 1048576 = 16,777,216 bytes.
        constexpr qint64 kLimit = 16 * 1048576;
        // Far more than the limit and what the kernel's buffers hold on the way.
        constexpr qint64 kCap = qint64(1) << 30;
        FloodingPeer peer(head, fill, kCap, intervalMs);
        NetworkSession session(QStringLiteral("test fetches"));
        QMutex mutex;
        std::optional<NetworkSession::Reply> reply;
        session.fetch(
            peer.url(), kLimit,
            [&](const NetworkSession::Reply &done) {
                QMutexLocker lock(&mutex);
                reply = done;
            },
            60000, deadlineMs);
        QTRY_VERIFY([&] {
            QMutexLocker lock(&mutex);
            return reply.has_value();
        }());
        QCOMPARE(reply->error.value_or(QString()), error);
        QVERIFY(reply->data.isEmpty());
        QTRY_VERIFY(peer.closedByClient());
        // The peer may send up to the limit plus 32 MiB (50,331,648 bytes in all), leaving room
        // for what buffers hold on the way.
        QVERIFY2(peer.sent() < kLimit + 32 * 1048576, qPrintable(QString::number(peer.sent())));
    }
};

// The test main runs under a QCoreApplication, whose event loop the QTRY waits spin, with no GUI.
QTEST_GUILESS_MAIN(tst_HttpGetTransfer)
#include "tst_HttpGetTransfer.moc"
