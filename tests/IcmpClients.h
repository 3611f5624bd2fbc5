// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Net/IcmpEchoClient.h"

#include <QTimer>

// An echo client on a system that grants no ICMP socket, as an unprivileged sandbox.
class RefusedIcmpClient final : public Linkpace::IcmpEchoClient
{
public:
    explicit RefusedIcmpClient(const QString &host) : m_host(host) { }
    QString hostName() const override { return m_host; }
    void start() override
    {
        QTimer::singleShot(0, this, [this] {
            Q_EMIT icmpEchoClientDidFail(this, "cannot open an ICMP socket: not permitted");
        });
    }
    void sendPing() override { }
    void stop() override { }

private:
    QString m_host;
};

// An echo client whose host never answers: a firewall that drops ICMP.
class UnansweredIcmpClient final : public Linkpace::IcmpEchoClient
{
public:
    explicit UnansweredIcmpClient(const QString &host) : m_host(host) { }
    QString hostName() const override { return m_host; }
    void start() override
    {
        QTimer::singleShot(0, this, [this] {
            Q_EMIT icmpEchoClientDidStart(this, QHostAddress(QHostAddress::LocalHost));
        });
    }
    void sendPing() override { }
    void stop() override { }

private:
    QString m_host;
};
