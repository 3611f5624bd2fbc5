// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettledPixels.h"

#include <algorithm>

namespace Linkpace {

void SettledPixels::reset(const QSize &size)
{
    m_width = std::max(size.width(), 0);
    m_height = std::max(size.height(), 0);
    // Words round up, so a width of 65 takes 2 words. A negative size counts as 0, which leaves
    // both bit tables empty.
    m_rowWords = size_t(m_width + 63) / 64;
    m_columnWords = size_t(m_height + 63) / 64;
    m_byRow.assign(size_t(m_height) * m_rowWords, 0);
    m_byColumn.assign(size_t(m_width) * m_columnWords, 0);
}

} // namespace Linkpace
