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
// each twice the one before, found by their index alone. So another thread may read the first n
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
        const size_t chunks = placeOf(m_size - 1).chunk + 1;
        return (chunkSize(chunks) - kFirstChunk) * sizeof(Sample);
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

    // Chunk k holds kFirstChunk << k samples: the first chunks cost little for a network seen
    // a few times, and the room kept for later beacons is at most what the beacons hold and the
    // first chunk, as with a doubling array. 28 chunks hold two thousand million beacons (16 GB
    // for one network); their directory is 224 bytes a record.
    static constexpr size_t kFirstChunkBits = 3;
    static constexpr size_t kFirstChunk = size_t(1) << kFirstChunkBits;
    static constexpr size_t kChunks = 28;
    static constexpr size_t chunkSize(size_t chunk) { return kFirstChunk << chunk; }

    struct Place
    {
        size_t chunk;
        size_t offset;
    };
    // Chunk k starts at index kFirstChunk * (2^k - 1): index + kFirstChunk has its highest bit
    // at kFirstChunkBits + k.
    static Place placeOf(size_t index)
    {
        const size_t shifted = index + kFirstChunk;
        const size_t chunk = size_t(std::bit_width(shifted)) - 1 - kFirstChunkBits;
        return {chunk, shifted - chunkSize(chunk)};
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
