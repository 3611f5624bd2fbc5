// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZeroBytes.h"

#include <sys/mman.h>

namespace Linkpace::ZeroBytes {

QByteArray view(qsizetype size)
{
    // Mapped once and never unmapped, so that no view outlives it; its pages are mapped in
    // one call, since a fault per page as the kernel reads it costs more than the reading.
    static const void *const region = mmap(nullptr, size_t(kMaxSize), PROT_READ,
                                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (region == MAP_FAILED || size > kMaxSize)
        return QByteArray(size, '\0');
    return QByteArray::fromRawData(static_cast<const char *>(region), size);
}

} // namespace Linkpace::ZeroBytes
