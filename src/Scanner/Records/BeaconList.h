// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Beacon.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

namespace Linkpace {

// A record's beacons, every one kept for the life of the process, in 8 bytes each: the time as
// tenths of a second from the first beacon and the signal and noise as whole dBm in one byte.
// Read back as Beacon values: the time to 100 ms, the SNR derived from signal and noise.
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

    void append(const Beacon &beacon)
    {
        if (m_samples.empty())
            m_firstMsecs = beacon.msecsSinceEpoch();
        // The wall clock may step back: offsets are signed, and clamped at about ±6.8 years.
        const qint64 tenths = roundedTenths(beacon.msecsSinceEpoch() - m_firstMsecs);
        const std::optional<qint64> noise = beacon.noise();
        m_samples.push_back({qint32(std::clamp<qint64>(tenths, INT32_MIN, INT32_MAX)),
                             qint8(std::clamp<qint64>(beacon.rssi(), INT8_MIN, INT8_MAX)),
                             noise ? qint8(std::clamp<qint64>(*noise, kUnknownNoise + 1, INT8_MAX))
                                   : kUnknownNoise});
    }

    size_t size() const { return m_samples.size(); }
    bool empty() const { return m_samples.empty(); }
    Beacon operator[](size_t index) const
    {
        const Sample &sample = m_samples[index];
        const std::optional<qint64> noise =
            sample.noise == kUnknownNoise ? std::nullopt : std::optional<qint64>(sample.noise);
        return Beacon(m_firstMsecs + qint64(sample.tenths) * 100, sample.rssi, noise,
                      noise ? std::optional<qint64>(sample.rssi - *noise) : std::nullopt);
    }
    // A beacon's time and signal alone, without the rest (the charts read thousands a redraw).
    qint64 msecsSinceEpochAt(size_t index) const
    {
        return m_firstMsecs + qint64(m_samples[index].tenths) * 100;
    }
    qint64 rssiAt(size_t index) const { return m_samples[index].rssi; }
    Beacon front() const { return (*this)[0]; }
    Beacon back() const { return (*this)[m_samples.size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, m_samples.size()}; }

    // What the samples hold on the heap, room for later ones included.
    size_t heapBytes() const { return m_samples.capacity() * sizeof(Sample); }

private:
    struct Sample
    {
        qint32 tenths;
        qint8 rssi;
        qint8 noise;
    };
    static_assert(sizeof(Sample) == 8);
    static constexpr qint8 kUnknownNoise = INT8_MIN;

    static qint64 roundedTenths(qint64 msecs)
    {
        return msecs >= 0 ? (msecs + 50) / 100 : -((-msecs + 50) / 100);
    }

    qint64 m_firstMsecs = 0;
    std::vector<Sample> m_samples;
};

} // namespace Linkpace
