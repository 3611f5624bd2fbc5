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

QList<std::pair<QLabel *, QString>> linkDetailTexts(const LinkSample &sample,
                                                    const LinkDetailLabels &labels)
{
    const WifiLink current = sample.link.value_or(WifiLink {});
    const auto channel = current.wlanChannel;
    return {
        {labels.securityValue,
         current.security ? shortSecurityName(qint64(*current.security)) : QString()},
        {labels.PHYValue,
         phyModeText(qint64(current.activePHYMode.value_or(CWPHYMode::None)), WifiTextForm::Link)},
        {labels.countryValue, displayValue(current.countryCode.value_or(QString()))},
        {labels.macaddressValue, sample.hardwareAddress.value_or(QString())},
        {labels.BSSIDValue, current.bssid.value_or(QString())},
        {labels.RSSIValue, dBmText(current.rssiValue)},
        {labels.noiseValue, dBmText(current.noiseMeasurement)},
        {labels.TXRateValue,
         current.transmitRate ? rateText(*current.transmitRate) + QStringLiteral(" Mbps")
                              : QString()},
        {labels.channelValue, channel ? QString::number(channel->channelNumber) : QString()},
        {labels.bandValue,
         channel ? channelBandText(qint64(channel->channelBand), WifiTextForm::Link) : QString()},
        {labels.widthValue,
         channel ? channelWidthText(qint64(channel->channelWidth), WifiTextForm::Link)
                 : QString()},
    };
}

} // namespace Linkpace
