// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the ad list as the ad server sends it.
#include "Promotion/AdServerData.h"

#include <QJsonObject>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Linkpace;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray json =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const std::optional<AdServerData> list = AdServerData::decode(json, &error);
    // What decodes is written back as it was read: the rotation keeps the same entries.
    if (list && AdServerData::fromJson(list->toJson()) != list)
        std::abort();
    return 0;
}
