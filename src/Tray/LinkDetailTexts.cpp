// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkDetailTexts.h"

#include "Basics/OutsideText.h"
#include "Basics/WifiTexts.h"
#include "Link/LinkSample.h"

#include <QLocale>

namespace Linkpace {

namespace {

// A rate with at least one fraction digit, otherwise as short as it reads back exactly (144.0).
QString rateText(double rate)
{
    QString number = QString::number(rate, 'g', QLocale::FloatingPointShortest);
    if (!number.contains(u'.') && !number.contains(u'e'))
        number += QStringLiteral(".0");
    return number;
}

// A reading with its unit; nothing at all for one the radio did not give (or while not joined),
// where a 0 would look measured.
QString dBmText(std::optional<int> value)
{
    return value ? QString::number(*value) + QStringLiteral(" dBm") : QString();
}

} // namespace

LinkDetailTexts linkDetailTexts(const LinkSample &sample)
{
    const WifiLink current = sample.link.value_or(WifiLink {});
    const auto channel = current.wlanChannel;
    return {
        .securityValue =
            current.security ? shortSecurityName(qint64(*current.security)) : QString(),
        .PHYValue = phyModeText(qint64(current.activePHYMode.value_or(CWPHYMode::None)),
                                WifiTextForm::Link),
        .countryValue = displayValue(current.countryCode.value_or(QString())),
        .macaddressValue = sample.hardwareAddress.value_or(QString()),
        .BSSIDValue = current.bssid.value_or(QString()),
        .RSSIValue = dBmText(current.rssiValue),
        .noiseValue = dBmText(current.noiseMeasurement),
        .TXRateValue = current.transmitRate
            ? rateText(*current.transmitRate) + QStringLiteral(" Mbps")
            : QString(),
        .channelValue = channel ? QString::number(channel->channelNumber) : QString(),
        .bandValue =
            channel ? channelBandText(qint64(channel->channelBand), WifiTextForm::Link) : QString(),
        .widthValue = channel ? channelWidthText(qint64(channel->channelWidth), WifiTextForm::Link)
                              : QString(),
    };
}

} // namespace Linkpace
