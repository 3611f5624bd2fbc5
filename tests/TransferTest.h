// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LocalHttpServer.h"

#include "Http/HttpTransfer.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// What the tests of the HTTP transfers share: a local server per test function, and a
// transfer that adds up what it reports.
class TransferTest : public QObject
{
    Q_OBJECT

protected:
    std::unique_ptr<LocalHttpServer> m_server;

    QUrl url(const QString &path) const { return QUrl(m_server->baseUrl() + path); }

private Q_SLOTS:
    void init()
    {
        m_server = std::make_unique<LocalHttpServer>();
        QVERIFY(m_server->listen(QHostAddress::LocalHost));
    }

    void cleanup() { m_server.reset(); }
};

// A `Transfer` made with `arguments` and, last, a count that adds up what it reports.
template<typename Transfer> struct CountedTransfer
{
    template<typename... Arguments>
    explicit CountedTransfer(const Arguments &...arguments)
        : transfer(arguments...,
                   [this](qint64 bytes) {
                       if (bytes <= 0)
                           ++nonPositiveReports;
                       counted += bytes;
                   })
        , finished(&transfer, &Linkpace::HttpTransfer::finished)
    { }

    qint64 counted = 0;
    int nonPositiveReports = 0;
    Transfer transfer;
    QSignalSpy finished;
};
