// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the page that tells the public address.
#include "Link/EchoPage.h"

#include <cstddef>
#include <cstdint>

using namespace Linkpace;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray page =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const auto address = EchoPage::publicAddress(page)) {
        for (QChar c : *address) {
            if (c != u'.' && (c < u'0' || c > u'9'))
                __builtin_trap();
        }
    }
    return 0;
}
