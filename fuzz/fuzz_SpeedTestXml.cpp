// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the speed-test service's configuration and server lists, fresh from the
// network or read back from the engine's cache folders (the same bytes, the same parsers).
#include "SpeedTest/SpeedTestXml.h"

#include <cstddef>
#include <cstdint>

using namespace Linkpace;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const SpeedTestXml::ServerList list = SpeedTestXml::parseServerList(bytes, ServerInfo {});
    for (const ServerInfo &server : list.servers) {
        if (server.hostname.isEmpty())
            __builtin_trap(); // a server without a host is never listed
    }
    (void)SpeedTestXml::parseConfig(bytes);
    const QString text = QString::fromUtf8(bytes.left(256));
    (void)SpeedTestXml::coordinate(text);
    (void)SpeedTestXml::hostOf(text);
    return 0;
}
