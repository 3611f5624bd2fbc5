// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <array>
#include <utility>

class QLabel;

namespace Linkpace {

struct LinkSample;

// The joined link's values as the popover and the main window show them, each under the name of
// the label that shows it. A value that is not known (every one while not joined, or a figure the
// radio does not give) is the empty text, never a 0 that looks measured. Outside texts are made
// safe to show (displayValue).
struct LinkDetailTexts
{
    QString securityValue;
    QString PHYValue;
    QString countryValue;
    QString macaddressValue;
    QString BSSIDValue;
    QString RSSIValue;
    QString noiseValue;
    QString TXRateValue;
    QString channelValue;
    QString bandValue;
    QString widthValue;

    // Each text with its label in a form that has the value labels under these names (the
    // popover's and the main window's).
    template<typename Form>
    std::array<std::pair<QLabel *, QString>, 11> inLabelsOf(const Form &form) const
    {
        return {{{form.securityValue, securityValue},
                 {form.PHYValue, PHYValue},
                 {form.countryValue, countryValue},
                 {form.macaddressValue, macaddressValue},
                 {form.BSSIDValue, BSSIDValue},
                 {form.RSSIValue, RSSIValue},
                 {form.noiseValue, noiseValue},
                 {form.TXRateValue, TXRateValue},
                 {form.channelValue, channelValue},
                 {form.bandValue, bandValue},
                 {form.widthValue, widthValue}}};
    }
};

LinkDetailTexts linkDetailTexts(const LinkSample &sample);

} // namespace Linkpace
