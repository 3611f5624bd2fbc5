/*
 * Maps channels onto the horizontal slots of a spectrum chart and builds each network's trapezoid
 * there. channels() hands out per-band slot tables built once, where 0 marks a slot without a
 * channel label. curve() turns a channel, a width code and a signal into four points placed
 * through slotX(). labelSlot5GHz() looks up a label slot in the 5 GHz table.
 */
#include "SpectrumCurve.h"

#include "ChartValues.h"

namespace Linkpace::SpectrumCurve {

namespace {

QList<int> makeChannels24GHz()
{
    // Channel c sits at slot c + 2, so channels 1 to 13 fill slots 3 to 15, and 14 is set apart at
    // 17; slots 0 to 2, 16 and 18 to 20 stay unlabelled.
    QList<int> slots(21, 0);
    for (int channel = 1; channel <= 13; ++channel)
        slots[channel + 2] = channel;
    slots[17] = 14;
    return slots;
}

QList<int> makeChannels5GHz()
{
    // 36 to 64 in steps of 4 fill slots 2 to 9; 100 to 140 in steps of 8 fill the even slots 18 to
    // 28; 149, 157 and 165 fill slots 30, 32 and 34.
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
    // On 5 GHz each channel number is a quarter slot, starting at 36: channel 36 lands at 2 and
    // 100 at 18.
    return band == kBand24GHz ? channelX + 2 : (channelX - 36) * 0.25 + 2;
}

} // namespace

const QList<int> &channels(qint64 band)
{
    // Built on the first call only, and shared by every caller after that.
    static const QList<int> channels24 = makeChannels24GHz();
    static const QList<int> channels5 = makeChannels5GHz();
    static const QList<int> none;
    return band == kBand24GHz ? channels24 : band == kBand5GHz ? channels5 : none;
}

QList<ChartEntry> curve(qint64 band, qint64 channel, qint64 width, qint64 rssi)
{
    // Width codes outside 0 to 4 fall back to 0.
    const qint64 knownWidth = width >= 0 && width <= 4 ? width : 0;
    // For example, width 0 spans 2 channel units and width 2 spans 8.
    const double units = double(2 << knownWidth); // 2 × 2^width
    const double centre = double(channel);
    const double xs[] = {centre - units / 2 - kEdgeOffset, centre - units / 2 + kCornerOffset,
                         centre + units / 2 - kCornerOffset, centre + units / 2 + kEdgeOffset};
    const double top = plottedSignal(rssi);
    const double ys[] = {0, top, top, 0};
    QList<ChartEntry> points;
    for (int i = 0; i < 4; ++i)
        points.append({slotX(band, xs[i]), ys[i]});
    return points;
}

int labelSlot5GHz(qint64 channel)
{
    // The first labelled slot whose channel is at least the one asked for. For example, 38 gives
    // slot 3 (channel 40); anything above 165 gives -1.
    const QList<int> &slots = channels(kBand5GHz);
    for (int slot = 0; slot < slots.size(); ++slot)
        if (slots[slot] != 0 && slots[slot] >= channel)
            return slot;
    return -1;
}

} // namespace Linkpace::SpectrumCurve
