// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: scene files for the simulated Wi-Fi backend.
#include "Wifi/BssParser.h"
#include "Wifi/WifiScene.h"

#include <cstddef>
#include <cstdint>

using namespace Linkpace;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray json =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const std::optional<WifiScene> scene = WifiScene::fromJson(json, &error);
    if (!scene)
        return 0;
    // What a scene holds goes on to the parsers the backend hands it to.
    for (const RawBss &bss : scene->networks)
        (void)BssParser::parse(bss, scene->survey);
    for (const WifiScene::Change &change : scene->changes)
        (void)BssParser::parse(change.network, scene->survey);
    return 0;
}
