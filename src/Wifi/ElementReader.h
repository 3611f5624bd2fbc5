// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <optional>

namespace Linkpace::BssParser {

// Reads little-endian fields from a body; every read checks what is left first.
class ElementReader
{
public:
    // Keeps a reference, not a copy, so the array must outlive the reader.
    explicit ElementReader(const QByteArray &data) : m_data(data) { }

    std::optional<quint8> u8()
    {
        // A read that would run past the end returns nothing and leaves the offset where it was,
        // so later reads still start from the same place.
        if (left() < 1)
            return std::nullopt;
        return quint8(m_data[m_offset++]);
    }
    std::optional<quint16> u16()
    {
        if (left() < 2)
            return std::nullopt;
        // Low byte first: the bytes 0x34 then 0x12 give 0x1234.
        const auto value = quint16(quint8(m_data[m_offset]) | quint8(m_data[m_offset + 1]) << 8);
        m_offset += 2;
        return value;
    }
    std::optional<QByteArray> bytes(qsizetype count)
    {
        if (count < 0 || left() < count)
            return std::nullopt;
        QByteArray out = m_data.mid(m_offset, count);
        m_offset += count;
        return out;
    }
    qsizetype left() const { return m_data.size() - m_offset; }

private:
    const QByteArray &m_data;
    qsizetype m_offset = 0;
};

} // namespace Linkpace::BssParser
