// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace Linkpace {

// Zero-filled byte arrays that cost neither the time to fill them nor memory: views of one
// read-only mapping that the kernel backs with its shared zero page (a kernel built without
// it backs the mapping once, for all views). Callable from any thread; the views stay valid
// for the life of the process.
namespace ZeroBytes {

// The largest view the mapping holds.
constexpr qsizetype kMaxSize = 8 * 1024 * 1024;

// `size` zero bytes; a larger size, or a failed mapping, gives an ordinary filled array.
QByteArray view(qsizetype size);

} // namespace ZeroBytes

} // namespace Linkpace
