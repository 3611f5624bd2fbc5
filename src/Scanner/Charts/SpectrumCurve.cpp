// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpectrumCurve.h"

#include "ChartValues.h"

namespace Linkpace::SpectrumCurve {

namespace {

QList<int> makeChannels24GHz()
{
    // The 21 slots hold channels 1 to 13 at slots 3 to 15 (channel + 2) and channel 14 at slot 17.
    // Every other slot stays 0, meaning unlabelled.
    QList<int> slots(21, 0);
    for (int channel = 1; channel <= 13; ++channel)
        slots[channel + 2] = channel;
    slots[17] = 14;
    return slots;
}

QList<int> makeChannels5GHz()
{
    // Channels 36 to 64 in steps of 4 go at slots 2 to 9. Channels 100 to 140 in steps of 8 go at
    // slots 18 to 28, and 149, 157 and 165 at slots 30, 32 and 34.
    QList<int> slots(37, 0);
    for (int i = 0; i < 8; ++i)
        slots[2 + i] = 36 + 4 * i;
    for (int i = 0; i < 6; ++i)
        slots[18 + 2 * i] = 100 + 8 * i;
    for (int i = 0; i < 3; ++i)
        slots[30 + 2 * i] = 149 + 8 * i;
    return slots;
}

double slotX(qint64 band, double channelX)
{
    // The mapping matches the label slots. On 2.4 GHz, channel 6 maps to x 8. On 5 GHz each
    // channel number is a quarter slot from 36 at slot 2, so channel 100 maps to (100 - 36) × 0.25
    // + 2 = 18.
    return band == kBand24GHz ? channelX + 2 : (channelX - 36) * 0.25 + 2;
}

} // namespace

const QList<int> &channels(qint64 band)
{
    static const QList<int> channels24 = makeChannels24GHz();
    static const QList<int> channels5 = makeChannels5GHz();
    static const QList<int> none;
    return band == kBand24GHz ? channels24 : band == kBand5GHz ? channels5 : none;
}

double centreChannel(qint64 band, qint64 channel, qint64 width)
{
    if (width < 2 || width > 4)
        return double(channel);
    if (band == kBand24GHz) {
        if (width != 2)
            return double(channel); // 2.4 GHz has no wider channels
        // Primary channels up to 9 take the secondary above: 6 gives 8. Channels 10 to 13 take it
        // below: 11 gives 9.
        return double(channel + (channel + 4 <= 13 ? 2 : -2));
    }
    if (band != kBand5GHz)
        return double(channel);
    // 20 MHz channels are 4 numbers apart; the blocks start at 36 and again at 149.
    const qint64 twenties = qint64(1) << (width - 1);
    const qint64 span = 4 * twenties;
    const qint64 base = channel >= 149 ? 149 : 36;
    const qint64 offset = channel - base;
    const qint64 start =
        base + (offset >= 0 ? offset / span : -((span - 1 - offset) / span)) * span;
    return double(start + 2 * (twenties - 1));
}

QList<ChartEntry> curve(qint64 band, qint64 channel, qint64 width, qint64 rssi)
{
    const qint64 knownWidth = width >= 0 && width <= 4 ? width : 0;
    // Width 0 gives 2 units, 1 gives 4, 2 gives 8, and 4 gives 32 channel numbers.
    const double units = double(2 << knownWidth); // 2 × 2^width
    const double centre = centreChannel(band, channel, knownWidth);
    const double xs[] = {centre - units / 2 - kEdgeOffset, centre - units / 2 + kCornerOffset,
                         centre + units / 2 - kCornerOffset, centre + units / 2 + kEdgeOffset};
    const double top = plottedSignal(rssi);
    const double ys[] = {0, top, top, 0};
    QList<ChartEntry> points;
    for (int i = 0; i < 4; ++i)
        points.append({slotX(band, xs[i]), ys[i]});
    return points;
}

bool isOnAxis(qint64 band, const QList<ChartEntry> &curve)
{
    // The curve counts when its right foot lies past slot 0 and its left foot lies before the axis
    // end.
    return !curve.isEmpty() && curve.back().x > 0
        && curve.front().x < double(channels(band).size());
}

int labelSlot5GHz(qint64 channel)
{
    const QList<int> &slots = channels(kBand5GHz);
    // The slots are in rising channel order, so the first labelled one at or above the channel
    // wins. Channel 52 gives slot 6, and channel 68 skips ahead to 100 at slot 18.
    for (int slot = 0; slot < slots.size(); ++slot)
        if (slots[slot] != 0 && slots[slot] >= channel)
            return slot;
    return -1;
}

} // namespace Linkpace::SpectrumCurve
