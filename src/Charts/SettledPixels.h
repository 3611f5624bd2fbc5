// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QRgb>

#include <bit>
#include <vector>

namespace Linkpace {

// The pixels of a layer drawn front to back (each shape under those before it) that a faint
// shape can no longer change. Drawn under, a pixel's alpha only grows, and once what is left of
// it is kLeft or less, a shape whose premultiplied channels times that round to zero adds nothing
// there. Thousands of faint lines cross the same pixels over and over, more the longer they have
// grown; with their pixels looked up a word of 64 at a time, a line costs its rectangles rather
// than its pixels.
class SettledPixels
{
public:
    static constexpr int kLeft = 2;

    static bool isSettled(QRgb pixel) { return 255 - qAlpha(pixel) <= kLeft; }

    // For an image of this size, none settled.
    void reset(const QSize &size);
    QSize size() const { return {m_width, m_height}; }
    void settle(int x, int y)
    {
        m_byRow[size_t(y) * m_rowWords + size_t(x >> 6)] |= quint64(1) << (x & 63);
        m_byColumn[size_t(x) * m_columnWords + size_t(y >> 6)] |= quint64(1) << (y & 63);
    }
    // Calls visit(x, y) for each pixel of the rectangle (inside the image) not settled: a wide
    // rectangle row by row, a tall one column by column.
    template<typename Visit> void forEachUnsettled(const QRect &rect, Visit visit) const
    {
        if (rect.width() >= rect.height()) {
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                forEachClear(&m_byRow[size_t(y) * m_rowWords], rect.left(), rect.right(),
                             [&](int x) { visit(x, y); });
        } else {
            for (int x = rect.left(); x <= rect.right(); ++x)
                forEachClear(&m_byColumn[size_t(x) * m_columnWords], rect.top(), rect.bottom(),
                             [&](int y) { visit(x, y); });
        }
    }

private:
    template<typename Visit>
    static void forEachClear(const quint64 *words, int from, int to, Visit visit)
    {
        for (int w = from >> 6; w <= to >> 6; ++w) {
            quint64 clear = ~words[w];
            if (w == from >> 6)
                clear &= ~quint64(0) << (from & 63);
            if (w == to >> 6)
                clear &= ~quint64(0) >> (63 - (to & 63));
            for (; clear != 0; clear &= clear - 1)
                visit(w * 64 + std::countr_zero(clear));
        }
    }

    int m_width = 0;
    int m_height = 0;
    // The same bits twice: in words of 64 pixels of a row, and of a column.
    size_t m_rowWords = 0;
    size_t m_columnWords = 0;
    std::vector<quint64> m_byRow;
    std::vector<quint64> m_byColumn;
};

} // namespace Linkpace
