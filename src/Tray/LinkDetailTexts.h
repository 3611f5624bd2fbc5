// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <utility>

class QLabel;

namespace Linkpace {

struct LinkSample;

// The labels that show the joined link's values; the popover's form and the main window's both
// have them, under the same names.
struct LinkDetailLabels
{
    QLabel *securityValue = nullptr;
    QLabel *PHYValue = nullptr;
    QLabel *countryValue = nullptr;
    QLabel *macaddressValue = nullptr;
    QLabel *BSSIDValue = nullptr;
    QLabel *RSSIValue = nullptr;
    QLabel *noiseValue = nullptr;
    QLabel *TXRateValue = nullptr;
    QLabel *channelValue = nullptr;
    QLabel *bandValue = nullptr;
    QLabel *widthValue = nullptr;

    template<typename Form> static LinkDetailLabels of(const Form &form)
    {
        return {form.securityValue, form.PHYValue,     form.countryValue, form.macaddressValue,
                form.BSSIDValue,    form.RSSIValue,    form.noiseValue,   form.TXRateValue,
                form.channelValue,  form.bandValue,    form.widthValue};
    }
};

// The joined link's values as the popover and the main window show them, each with the label that
// shows it. A value that is not known (every one while not joined, or a figure the radio does not
// give) is the empty text, never a 0 that looks measured. Outside texts are made safe to show
// (displayValue).
QList<std::pair<QLabel *, QString>> linkDetailTexts(const LinkSample &sample,
                                                    const LinkDetailLabels &labels);

} // namespace Linkpace
