// SPDX-License-Identifier: GPL-3.0-or-later
// An HTTP server on 127.0.0.1 that answers every request the way a hostile peer on the path
// might, for hostile-servers.sh. Prints its port on the first line of its output, then serves
// until it is ended.
//
//   hostile-server MODE
//
// MODE:
//   header   a status line, then header lines without end
//   body     a success without length, then body bytes without end
//   chunk    a chunk announced as 7fffffffffffffff bytes, then data without end
//   length   "Content-Length: 2147483648", then data without end
//   trickle  a success of a megabyte, one byte every 5 s
//   xml      a server list of 16 MB of nested elements
//   upload   a good configuration and list whose server is this one; downloads answer 404,
//            and every POST is answered at once with a body without end
//   many     a good configuration, and every list 100,000 servers (13.4 MB, under the cap);
//            anything else 404

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cstdio>

namespace {

QByteArray g_mode;

// Keeps the socket's send queue topped up with `block` as fast as the peer takes it.
void flood(QTcpSocket *peer, const QByteArray &block)
{
    const auto topUp = [peer, block] {
        while (peer->state() == QAbstractSocket::ConnectedState
               && peer->bytesToWrite() < 4 * block.size())
            peer->write(block);
    };
    QObject::connect(peer, &QTcpSocket::bytesWritten, peer, topUp);
    topUp();
}

QByteArray page(const QByteArray &body, int status = 200)
{
    return "HTTP/1.1 " + QByteArray::number(status) + " Status\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// 100,000 servers spread over the globe, about 134 bytes each.
QByteArray manyServers()
{
    QByteArray list = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><settings><servers>";
    for (int i = 0; i < 100000; ++i) {
        const QByteArray n = QByteArray::number(i);
        const QByteArray lat =
            QByteArray::number(-60.0 + (qint64(i) * 7919 % 12000) / 100.0, 'f', 2);
        const QByteArray lon =
            QByteArray::number(-180.0 + (qint64(i) * 104729 % 36000) / 100.0, 'f', 2);
        list += "<server url=\"http://s" + n + ".ex/u\" lat=\"" + lat + "\" lon=\"" + lon
            + "\" name=\"C" + n + "\" country=\"C\" cc=\"CC\" sponsor=\"S\" id=\"" + n
            + "\" host=\"s" + n + ".ex\"/>";
    }
    return list + "</servers></settings>";
}

void answer(QTcpSocket *peer, const QByteArray &requestLine, quint16 port)
{
    const QByteArray block(64 * 1024, 'x');
    if (g_mode == "header") {
        peer->write("HTTP/1.1 200 OK\r\n");
        QByteArray lines;
        while (lines.size() < block.size())
            lines += "X-Padding: " + QByteArray(100, 'p') + "\r\n";
        flood(peer, lines);
    } else if (g_mode == "body") {
        peer->write("HTTP/1.1 200 OK\r\n\r\n");
        flood(peer, block);
    } else if (g_mode == "chunk") {
        peer->write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n7fffffffffffffff\r\n");
        flood(peer, block);
    } else if (g_mode == "length") {
        peer->write("HTTP/1.1 200 OK\r\nContent-Length: 2147483648\r\n\r\n");
        flood(peer, block);
    } else if (g_mode == "trickle") {
        peer->write("HTTP/1.1 200 OK\r\nContent-Length: 1048576\r\n\r\n");
        auto *timer = new QTimer(peer);
        QObject::connect(timer, &QTimer::timeout, peer, [peer] { peer->write("<"); });
        timer->start(5000);
    } else if (g_mode == "xml") {
        static const QByteArray list = [] {
            const QByteArray open = "<settings><servers>";
            const qsizetype depth = (16 * 1024 * 1024 - 64) / 7;
            return open + QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth)
                + "</servers></settings>";
        }();
        peer->write(page(list));
        peer->disconnectFromHost();
    } else if (g_mode == "many") {
        static const QByteArray list = manyServers();
        if (requestLine.contains("config"))
            peer->write(page("<settings><client ip=\"127.0.0.1\" lat=\"48.1\" lon=\"11.6\" "
                             "isp=\"Loopback\"/></settings>"));
        else if (requestLine.contains("servers") || requestLine.contains("tester"))
            peer->write(page(list));
        else
            peer->write(page("none", 404));
        peer->disconnectFromHost();
    } else if (g_mode == "upload") {
        const QByteArray host = "127.0.0.1:" + QByteArray::number(port);
        if (requestLine.startsWith("POST")) {
            peer->write("HTTP/1.1 200 OK\r\n\r\n");
            flood(peer, block);
        } else if (requestLine.contains("config")) {
            peer->write(page("<settings><client ip=\"127.0.0.1\" lat=\"0\" lon=\"0\" "
                             "isp=\"Loopback\"/></settings>"));
        } else if (requestLine.contains("servers")) {
            peer->write(page("<settings><servers><server url=\"http://" + host
                             + "/upload.php\" lat=\"0.1\" lon=\"0\" name=\"n\" country=\"c\" "
                               "cc=\"ZZ\" sponsor=\"s\" id=\"1\" host=\""
                             + host + "\"/></servers></settings>"));
        } else {
            peer->write(page("none", 404));
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    g_mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    const QList<QByteArray> modes = {"header",  "body", "chunk",  "length",
                                     "trickle", "xml",  "upload", "many"};
    if (!modes.contains(g_mode)) {
        std::fprintf(stderr,
                     "usage: hostile-server header|body|chunk|length|trickle|xml|upload|many\n");
        return 2;
    }
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost))
        return 1;
    const quint16 port = server.serverPort();
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server, port] {
        while (QTcpSocket *peer = server.nextPendingConnection()) {
            QObject::connect(peer, &QTcpSocket::disconnected, peer, &QObject::deleteLater);
            auto head = std::make_shared<QByteArray>();
            QObject::connect(peer, &QTcpSocket::readyRead, peer, [peer, head, port] {
                // The request's head is enough; a POST body is read and dropped.
                if (head->contains("\r\n\r\n")) {
                    peer->readAll();
                    return;
                }
                *head += peer->readAll();
                if (head->contains("\r\n\r\n"))
                    answer(peer, head->left(head->indexOf('\n')), port);
            });
        }
    });
    std::printf("%u\n", unsigned(port));
    std::fflush(stdout);
    return application.exec();
}
