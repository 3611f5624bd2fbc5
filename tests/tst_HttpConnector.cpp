// SPDX-License-Identifier: GPL-3.0-or-later
#include "LocalHttpServer.h"
#include "TlsFixtures.h"

#include "Http/HttpConnector.h"

#include <QElapsedTimer>
#include <QSslSocket>
#include <QTest>
#include <QTimer>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Linkpace;

namespace {

// What a connector handed over, once it did.
struct Outcome
{
    bool done = false;
    std::unique_ptr<QTcpSocket> socket;
};

std::unique_ptr<HttpConnector> connectTo(const QUrl &url, Outcome &outcome)
{
    auto connector =
        std::make_unique<HttpConnector>(url, [&outcome](std::unique_ptr<QTcpSocket> socket) {
            outcome.done = true;
            outcome.socket = std::move(socket);
        });
    connector->start();
    return connector;
}

// A listening socket on 127.0.0.1 whose accept queue holds one connection and is full: the
// kernel drops the SYNs that come meanwhile, as a full queue at a bottleneck does.
class FullListener
{
public:
    FullListener()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), length);
        ::listen(m_fd, 0);
        ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_filler.connectToHost(QHostAddress::LocalHost, m_port);
    }
    ~FullListener()
    {
        if (m_accepted >= 0)
            ::close(m_accepted);
        ::close(m_fd);
    }

    bool filled() { return m_filler.waitForConnected(5000); }
    // Takes the waiting connection out of the queue, which makes room for one more.
    void makeRoom() { m_accepted = ::accept(m_fd, nullptr, nullptr); }
    quint16 port() const { return m_port; }

private:
    int m_fd = -1;
    int m_accepted = -1;
    quint16 m_port = 0;
    QTcpSocket m_filler;
};

} // namespace

class tst_HttpConnector : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TlsFixtures::trustFixtures(); }

    // A socket ready for a request, encrypted for https; the peer's certificate is checked.
    void connects_data()
    {
        QTest::addColumn<QString>("certificate"); // empty: plain http
        QTest::addColumn<bool>("connects");
        QTest::newRow("http") << QString() << true;
        QTest::newRow("https, trusted") << "localhost" << true;
        QTest::newRow("https, untrusted") << "untrusted" << false;
        QTest::newRow("https, another name") << "wrong-name" << false;
    }

    void connects()
    {
        QFETCH(QString, certificate);
        QFETCH(bool, connects);
        std::optional<QSslConfiguration> tls;
        if (!certificate.isEmpty())
            tls = TlsFixtures::server(certificate);
        LocalHttpServer server(nullptr, tls);
        QVERIFY(server.listen(QHostAddress::LocalHost));

        Outcome outcome;
        const auto connector = connectTo(QUrl(server.baseUrl() + "/x"), outcome);
        QTRY_VERIFY(outcome.done);
        QCOMPARE(bool(outcome.socket), connects);
        if (outcome.socket) {
            QCOMPARE(outcome.socket->state(), QAbstractSocket::ConnectedState);
            const auto *encrypted = qobject_cast<QSslSocket *>(outcome.socket.get());
            QCOMPARE(encrypted && encrypted->isEncrypted(), tls.has_value());
        }
    }

    void refusedFails()
    {
        quint16 port = 0;
        {
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            port = closed.serverPort();
        }
        Outcome outcome;
        const auto connector =
            connectTo(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)), outcome);
        QTRY_VERIFY(outcome.done);
        QVERIFY(!outcome.socket);
    }

    // A dropped SYN is answered by another attempt, not by the kernel's second of waiting.
    void droppedSynIsTriedAgainSoon()
    {
        FullListener listener;
        QVERIFY(listener.filled());
        QElapsedTimer waited;
        waited.start();
        Outcome outcome;
        const auto connector =
            connectTo(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(listener.port())), outcome);
        QTimer::singleShot(HttpConnector::kAttemptSpacingMs / 2,
                           [&listener] { listener.makeRoom(); });
        QTRY_VERIFY(outcome.done);
        QVERIFY(outcome.socket);
        QVERIFY2(waited.elapsed() < 800, qPrintable(QString::number(waited.elapsed())));
    }
};

QTEST_GUILESS_MAIN(tst_HttpConnector)
#include "tst_HttpConnector.moc"
