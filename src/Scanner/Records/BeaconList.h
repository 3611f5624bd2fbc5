// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Beacon.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <iterator>
#include <memory>

namespace Linkpace {

// A record's beacons, every one kept for the life of the process, in 8 bytes each: the time as
// tenths of a second from the first beacon and the signal and noise as whole dBm in one byte.
// Read back as Beacon values: the time to 100 ms, the SNR derived from signal and noise.
//
// Appending never moves a beacon already held: they lie in chunks that are never reallocated,
// growing with the list, found by their index alone. So another thread may read the first n
// beacons (operator[], msecsSinceEpochAt(), rssiAt()) while this one appends more, n having been
// handed to it after they were appended (a chart draws a record's line on a worker while the
// next scan is merged).
class BeaconList
{
public:
    class const_iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = Beacon;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Beacon;

        const_iterator() = default;
        const_iterator(const BeaconList *list, size_t index) : m_list(list), m_index(index) { }
        Beacon operator*() const { return (*m_list)[m_index]; }
        const_iterator &operator++()
        {
            ++m_index;
            return *this;
        }
        difference_type operator-(const const_iterator &other) const
        {
            return difference_type(m_index) - difference_type(other.m_index);
        }
        bool operator==(const const_iterator &other) const { return m_index == other.m_index; }

    private:
        const BeaconList *m_list = nullptr;
        size_t m_index = 0;
    };

    BeaconList() = default;
    // Readers on other threads hold the list where it is.
    BeaconList(const BeaconList &) = delete;
    BeaconList &operator=(const BeaconList &) = delete;

    void append(const Beacon &beacon)
    {
        if (m_size == 0)
            m_firstMsecs = beacon.msecsSinceEpoch();
        // The wall clock may step back: offsets are signed, and clamped at about ±6.8 years.
        const qint64 tenths = roundedTenths(beacon.msecsSinceEpoch() - m_firstMsecs);
        const std::optional<qint64> noise = beacon.noise();
        const Place place = placeOf(m_size);
        if (place.offset == 0) {
            // Beyond the last chunk lie more beacons than memory holds: never reached.
            if (place.chunk >= kChunks)
                return;
            m_chunks[place.chunk] =
                std::make_unique_for_overwrite<Sample[]>(chunkSize(place.chunk));
        }
        m_chunks[place.chunk][place.offset] = {
            qint32(std::clamp<qint64>(tenths, INT32_MIN, INT32_MAX)),
            qint8(std::clamp<qint64>(beacon.rssi(), INT8_MIN, INT8_MAX)),
            noise ? qint8(std::clamp<qint64>(*noise, kUnknownNoise + 1, INT8_MAX)) : kUnknownNoise};
        ++m_size;
    }

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    Beacon operator[](size_t index) const
    {
        const Sample &sample = at(index);
        const std::optional<qint64> noise =
            sample.noise == kUnknownNoise ? std::nullopt : std::optional<qint64>(sample.noise);
        return Beacon(m_firstMsecs + qint64(sample.tenths) * 100, sample.rssi, noise,
                      noise ? std::optional<qint64>(sample.rssi - *noise) : std::nullopt);
    }
    // A beacon's time and signal alone, without the rest (the charts read thousands a redraw).
    qint64 msecsSinceEpochAt(size_t index) const
    {
        return m_firstMsecs + qint64(at(index).tenths) * 100;
    }
    qint64 rssiAt(size_t index) const { return at(index).rssi; }
    Beacon front() const { return (*this)[0]; }
    Beacon back() const { return (*this)[m_size - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, m_size}; }

    // What the samples hold on the heap, room for later ones included.
    size_t heapBytes() const
    {
        if (m_size == 0)
            return 0;
        const size_t last = placeOf(m_size - 1).chunk;
        return (chunkStart(last) + chunkSize(last) - kFirstChunk) * sizeof(Sample);
    }

private:
    struct Sample
    {
        qint32 tenths;
        qint8 rssi;
        qint8 noise;
    };
    static_assert(sizeof(Sample) == 8);
    static constexpr qint8 kUnknownNoise = INT8_MIN;

    // The beacons lie in levels, each twice the one before: level k holds kFirstChunk << k and
    // starts at index kFirstChunk * (2^k - 1), so index + kFirstChunk has its highest bit at
    // kFirstChunkBits + k. The first levels are a chunk each (they cost little for a network seen
    // a few times); from kWholeLevels on, a level is made in kParts chunks, one when the first
    // beacon goes into it, so the room kept for later beacons is at most a quarter of those held
    // (a doubling array keeps up to as many again: after three hours of scans, 15 bytes a beacon
    // instead of 9.5). 24 levels hold 134 million beacons (21 years of a scan every 5 s); their
    // directory is 648 bytes a record.
    static constexpr size_t kFirstChunkBits = 3;
    static constexpr size_t kFirstChunk = size_t(1) << kFirstChunkBits;
    static constexpr size_t kLevels = 24;
    static constexpr size_t kWholeLevels = 5; // up to 128 beacons a chunk
    static constexpr size_t kPartBits = 2;
    static constexpr size_t kParts = size_t(1) << kPartBits;
    static constexpr size_t kChunks = kWholeLevels + (kLevels - kWholeLevels) * kParts;

    static constexpr size_t levelOf(size_t chunk)
    {
        return chunk < kWholeLevels ? chunk : kWholeLevels + (chunk - kWholeLevels) / kParts;
    }
    static constexpr size_t chunkSize(size_t chunk)
    {
        return chunk < kWholeLevels ? kFirstChunk << chunk
                                    : (kFirstChunk << levelOf(chunk)) >> kPartBits;
    }
    // Where the chunk starts, as index + kFirstChunk.
    static constexpr size_t chunkStart(size_t chunk)
    {
        const size_t level = levelOf(chunk);
        const size_t part = chunk < kWholeLevels ? 0 : (chunk - kWholeLevels) % kParts;
        return (kFirstChunk << level) + part * chunkSize(chunk);
    }

    struct Place
    {
        size_t chunk;
        size_t offset;
    };
    static Place placeOf(size_t index)
    {
        const size_t shifted = index + kFirstChunk;
        const size_t highest = size_t(std::bit_width(shifted)) - 1;
        const size_t level = highest - kFirstChunkBits;
        const size_t inLevel = shifted - (size_t(1) << highest);
        if (level < kWholeLevels)
            return {level, inLevel};
        const size_t partBits = highest - kPartBits;
        return {kWholeLevels + (level - kWholeLevels) * kParts + (inLevel >> partBits),
                inLevel & ((size_t(1) << partBits) - 1)};
    }
    const Sample &at(size_t index) const
    {
        const Place place = placeOf(index);
        return m_chunks[place.chunk][place.offset];
    }

    static qint64 roundedTenths(qint64 msecs)
    {
        return msecs >= 0 ? (msecs + 50) / 100 : -((-msecs + 50) / 100);
    }

    qint64 m_firstMsecs = 0;
    size_t m_size = 0;
    // Each chunk is made when the first beacon goes into it and kept until the list goes.
    std::array<std::unique_ptr<Sample[]>, kChunks> m_chunks;
};

} // namespace Linkpace
