// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: a vendor list file, read as the program reads one, and looked up.
#include "Scanner/Records/VendorList.h"

#include <QStringDecoder>

#include <cstddef>
#include <cstdint>

using namespace Linkpace;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    const VendorList list = VendorList::fromText(text);
    // Every line's start as a BSSID, as the scanner asks.
    for (QStringView line : QStringView(text).tokenize(u'\n')) {
        if (const auto name = list.vendorName(line.first(std::min<qsizetype>(line.size(), 17))))
            (void)name->size();
    }
    return 0;
}
