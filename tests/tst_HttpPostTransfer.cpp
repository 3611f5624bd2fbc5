// SPDX-License-Identifier: GPL-3.0-or-later
#include "FloodingPeer.h"
#include "TlsFixtures.h"
#include "TransferTest.h"

#include "Http/HttpPostTransfer.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <sys/ioctl.h>

using namespace Linkpace;

namespace {

constexpr qint64 kLargePayload = 7 * 1048576;

struct Upload : CountedTransfer<HttpPostTransfer>
{
    Upload(const QUrl &url, const QByteArray &payload, int idleTimeoutMs = 60000)
        : CountedTransfer(url, payload, idleTimeoutMs)
    { }
};

// Bytes that reached the socket's peer side: read by Qt or waiting in the kernel.
qint64 receivedBy(QTcpSocket *socket)
{
    int queued = 0;
    ioctl(int(socket->socketDescriptor()), FIONREAD, &queued);
    return socket->bytesAvailable() + queued;
}

} // namespace

class tst_HttpPostTransfer : public TransferTest
{
    Q_OBJECT

private Q_SLOTS:
    void postsTheWholePayload_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("tls");
        QTest::newRow("empty") << qint64(0) << QByteArray("size=0") << false;
        QTest::newRow("one byte") << qint64(1) << QByteArray("size=0") << false;
        QTest::newRow("32 KiB") << qint64(32768) << QByteArray("size=0") << false;
        QTest::newRow("7 MiB, long answer") << kLargePayload << QByteArray(300000, 'a') << false;
        QTest::newRow("32 KiB over TLS") << qint64(32768) << QByteArray("size=0") << true;
        QTest::newRow("7 MiB over TLS") << kLargePayload << QByteArray("size=0") << true;
    }

    void postsTheWholePayload()
    {
        QFETCH(qint64, size);
        QFETCH(QByteArray, answer);
        QFETCH(bool, tls);
        if (tls) {
            m_server = TlsFixtures::trustedServer();
            QVERIFY(m_server);
        }
        m_server->setHandler([&answer](const LocalHttpServer::Request &) {
            return LocalHttpServer::answer(answer);
        });
        Upload upload(url("/speedtest/upload.php?x=1"), QByteArray(size, '\0'));
        upload.transfer.start();
        QTRY_COMPARE(upload.finished.count(), 1);

        const QList<LocalHttpServer::Request> requests = m_server->requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].method, QByteArray("POST"));
        QCOMPARE(requests[0].target, QByteArray("/speedtest/upload.php?x=1"));
        QCOMPARE(requests[0].bodySize, size);
        QCOMPARE(requests[0].headers.value("host"),
                 QByteArray("127.0.0.1:" + QByteArray::number(m_server->port())));
        QCOMPARE(requests[0].headers.value("accept-encoding"), QByteArray("identity"));
        QCOMPARE(upload.transfer.httpStatus(), 200);
        // The peer answered after taking the body, so all of it was acknowledged.
        QCOMPARE(upload.counted, size);
        QCOMPARE(upload.nonPositiveReports, 0);
        QTRY_COMPARE(m_server->openConnections(), 0);
    }

    // Whatever goes wrong, the transfer ends and never counts more than the body.
    void badPeersEnd_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("idleTimeoutMs");
        QTest::newRow("stalls") << int(LocalHttpServer::Response::Kind::Stall) << 300;
        // Ended by the reset itself, long before the time-out.
        QTest::newRow("resets") << int(LocalHttpServer::Response::Kind::Reset) << 60000;
    }

    void badPeersEnd()
    {
        QFETCH(int, kind);
        QFETCH(int, idleTimeoutMs);
        m_server->setHandler([kind](const LocalHttpServer::Request &) {
            LocalHttpServer::Response response;
            response.kind = LocalHttpServer::Response::Kind(kind);
            return response;
        });
        Upload upload(url("/upload"), QByteArray(kLargePayload, '\0'), idleTimeoutMs);
        upload.transfer.start();
        QTRY_COMPARE(upload.finished.count(), 1);
        QCOMPARE(upload.transfer.httpStatus(), 0);
        QVERIFY(upload.counted <= kLargePayload);
        QTRY_COMPARE(m_server->openConnections(), 0);
    }

    void refusedConnectionCountsNothing()
    {
        const QUrl closed = url("/upload");
        m_server.reset();
        Upload upload(closed, QByteArray(32768, '\0'));
        upload.transfer.start();
        QTRY_COMPARE(upload.finished.count(), 1);
        QCOMPARE(upload.counted, 0);
    }

    void abortStopsAtOnce()
    {
        m_server->setHandler([](const LocalHttpServer::Request &) {
            LocalHttpServer::Response response;
            response.kind = LocalHttpServer::Response::Kind::Stall;
            return response;
        });
        // The body is far larger than the buffers, so the transfer is still sending.
        Upload upload(url("/upload"), QByteArray(512 * 1048576, '\0'));
        upload.transfer.start();
        QTRY_VERIFY(upload.counted > 0);
        QCOMPARE(m_server->openConnections(), 1);
        upload.transfer.abort();
        QCOMPARE(upload.finished.count(), 1);
        const qint64 counted = upload.counted;
        QTRY_COMPARE(m_server->openConnections(), 0);
        QCOMPARE(upload.counted, counted);
        upload.transfer.abort();
        QCOMPARE(upload.finished.count(), 1);
    }

    // A transfer destroyed while it sends says nothing more and closes its connection.
    void destroyedWhileSending()
    {
        m_server->setHandler([](const LocalHttpServer::Request &) {
            LocalHttpServer::Response response;
            response.kind = LocalHttpServer::Response::Kind::Stall;
            return response;
        });
        auto upload = std::make_unique<Upload>(url("/upload"), QByteArray(512 * 1048576, '\0'));
        int finished = 0;
        connect(&upload->transfer, &HttpTransfer::finished, this, [&finished] { ++finished; });
        upload->transfer.start();
        QTRY_VERIFY(upload->counted > 0);
        upload.reset();
        QCOMPARE(finished, 0);
        QTRY_COMPARE(m_server->openConnections(), 0);
    }

    // A server that answers as soon as the request starts and drops the body as it comes.
    void earlyAnswer_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("wholeBody");
        QTest::newRow("success: the body goes on") << QByteArray("200") << kLargePayload << true;
        QTest::newRow("refusal: the body stops")
            << QByteArray("413") << qint64(512 * 1048576) << false;
    }

    void earlyAnswer()
    {
        QFETCH(QByteArray, status);
        QFETCH(qint64, size);
        QFETCH(bool, wholeBody);
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        qint64 received = 0;
        connect(&server, &QTcpServer::newConnection, this, [&] {
            QTcpSocket *peer = server.nextPendingConnection();
            connect(peer, &QTcpSocket::readyRead, peer, [&, peer] {
                if (received == 0)
                    peer->write("HTTP/1.1 " + status + " Status\r\nContent-Length: 0\r\n\r\n");
                received += peer->readAll().size();
            });
        });
        Upload upload(QUrl(QStringLiteral("http://127.0.0.1:%1/upload").arg(server.serverPort())),
                      QByteArray(size, '\0'));
        upload.transfer.start();
        QTRY_COMPARE(upload.finished.count(), 1);
        QCOMPARE(upload.transfer.httpStatus(), status.toInt());
        QCOMPARE(upload.counted == size, wholeBody);
        if (wholeBody)
            QTRY_VERIFY(received > size); // and the head
    }

    // A reset in the middle of the body ends the transfer at once, also when the transfer's
    // own next write is the first to meet it (the peer resets while the first count is told).
    void resetMidBodyEndsAtOnce()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QTcpSocket *peer = nullptr;
        connect(&server, &QTcpServer::newConnection, this,
                [&] { peer = server.nextPendingConnection(); });
        qint64 counted = 0;
        bool reset = false;
        HttpPostTransfer transfer(
            QUrl(QStringLiteral("http://127.0.0.1:%1/upload").arg(server.serverPort())),
            QByteArray(kLargePayload, '\0'), 60000, [&](qint64 bytes) {
                counted += bytes;
                if (peer && !std::exchange(reset, true))
                    peer->abort();
            });
        QSignalSpy finished(&transfer, &HttpPostTransfer::finished);
        transfer.start();
        QTRY_COMPARE(finished.count(), 1);
        QVERIFY(counted < kLargePayload);
    }

    // An answer without end, as soon as the request starts, is read a slice at a time: the
    // transfer's thread stays free (the test's own waits run, and its abort ends the transfer
    // while the peer still sends), and an endless head is refused at its limit.
    void endlessAnswers_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("fill");
        // In large blocks, so that the peer sends faster than a reader that takes all it can.
        const QByteArray block(1048576, 'x');
        QByteArray lines;
        while (lines.size() < block.size())
            lines += "X-Padding: " + QByteArray(100, 'p') + "\r\n";
        QTest::newRow("a head without end") << QByteArray("HTTP/1.1 200 OK\r\n") << lines;
        QTest::newRow("a body without end") << QByteArray("HTTP/1.1 200 OK\r\n\r\n") << block;
    }

    void endlessAnswers()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, fill);
        constexpr qint64 kCap = qint64(1) << 30;
        FloodingPeer peer(head, fill, kCap);
        Upload upload(peer.url("/upload"), QByteArray(32768, '\0'));
        upload.transfer.start();
        QTRY_VERIFY(upload.finished.count() == 1 || peer.sent() > 4 * 1048576);
        upload.transfer.abort();
        QTRY_VERIFY(peer.closedByClient());
        QVERIFY2(peer.sent() < kCap / 2, qPrintable(QString::number(peer.sent())));
    }

    // Bytes waiting in send buffers have not crossed the link and are not counted.
    void countsOnlyWhatReachedThePeer()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QTcpSocket *peer = nullptr;
        connect(&server, &QTcpServer::newConnection, this, [&] {
            peer = server.nextPendingConnection();
            peer->setReadBufferSize(64 * 1024); // then reads no more
        });
        Upload upload(QUrl(QStringLiteral("http://127.0.0.1:%1/upload").arg(server.serverPort())),
                      QByteArray(kLargePayload, '\0'));
        upload.transfer.start();
        QTRY_VERIFY(peer && upload.counted > 0);
        QTRY_VERIFY(receivedBy(peer) >= 64 * 1024);
        QVERIFY2(upload.counted <= receivedBy(peer),
                 qPrintable(QStringLiteral("%1 > %2").arg(upload.counted).arg(receivedBy(peer))));
        QCOMPARE(upload.finished.count(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_HttpPostTransfer)
#include "tst_HttpPostTransfer.moc"
