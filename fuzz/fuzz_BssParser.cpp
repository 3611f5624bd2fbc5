// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: information elements and nl80211 messages straight from the air and the
// kernel, through the same parsers the program uses.
#include "Wifi/BssParser.h"
#include "Wifi/Nl80211Parser.h"

#include <cstddef>
#include <cstdint>

using namespace Linkpace;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    // First byte: which input; next two: a frequency to read the elements on.
    const int frequency = 2400 + (data[1] | data[2] << 8) % 4800;
    const QByteArray rest(reinterpret_cast<const char *>(data + 3), qsizetype(size - 3));

    if (data[0] % 2 == 0) {
        RawBss bss;
        bss.bssid = rest.left(6);
        bss.frequency = frequency;
        bss.capability = quint16(data[0] << 8 | data[1]);
        bss.informationElements = rest;
        const WifiNetwork network = BssParser::parse(bss, SurveyNoise {{frequency, -90}});
        RawLink link;
        link.ssid = rest.left(data[2] % 40);
        link.frequency = frequency;
        link.channelWidth = data[1] % 16;
        link.txBitrate = data[2];
        link.txFamily = RateFamily(data[1] % 5);
        link.regulatoryCountry = rest.left(2);
        (void)BssParser::parseLink(link, bss);
        (void)network.security();
    } else {
        if (const auto bss = Nl80211Parser::scanResult(rest))
            (void)BssParser::parse(*bss);
        (void)Nl80211Parser::command(rest);
        (void)Nl80211Parser::interface(rest);
        (void)Nl80211Parser::station(rest);
        (void)Nl80211Parser::survey(rest);
        (void)Nl80211Parser::regulatoryCountry(rest);
        (void)Nl80211Parser::interfaceIndex(rest);
    }
    return 0;
}
