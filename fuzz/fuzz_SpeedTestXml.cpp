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
    // What the cache holds of a list reads back as the same servers.
    const SpeedTestXml::ServerList again = SpeedTestXml::parseServerList(
        SpeedTestXml::serverListDocument(list.servers), ServerInfo {});
    if (again.servers != list.servers)
        __builtin_trap();
    // Kept by a position and a region: never more than asked for.
    SpeedTestXml::Keep keep;
    keep.position = Location {{}, 48.1f, 11.6f, {}};
    keep.nearest = 2;
    keep.region = QStringLiteral("DE");
    keep.ofRegion = 1;
    if (SpeedTestXml::parseServerList(bytes, ServerInfo {}, keep).servers.size() > 3)
        __builtin_trap();
    (void)SpeedTestXml::parseConfig(bytes);
    const QString text = QString::fromUtf8(bytes.left(256));
    (void)SpeedTestXml::coordinate(text);
    (void)SpeedTestXml::hostOf(text);
    return 0;
}
