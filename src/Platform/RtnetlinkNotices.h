// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <initializer_list>

namespace Linkpace {

// A NETLINK_ROUTE socket joined to multicast groups (RTNLGRP_*), on which the kernel announces
// changes of links, addresses and routes. Non-blocking, for a socket notifier. The notices are
// read and dropped unparsed: a reader asks for the state afresh after them.
class RtnetlinkNotices
{
public:
    RtnetlinkNotices() = default;
    ~RtnetlinkNotices();
    RtnetlinkNotices(const RtnetlinkNotices &) = delete;
    RtnetlinkNotices &operator=(const RtnetlinkNotices &) = delete;

    // Opens the socket afresh, joined to `groups`. False, with the reason in `error`, when that
    // fails; it is then closed.
    bool open(std::initializer_list<unsigned> groups, QString *error);
    void close();
    // -1 while closed.
    int descriptor() const { return m_socket; }

    // Reads every notice waiting. Notices the kernel dropped because the socket was full are
    // gone as well: either way the state has changed. Answers whether anything came.
    bool drain();

private:
    int m_socket = -1;
};

} // namespace Linkpace
