// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RawBss.h"
#include "RawLink.h"
#include "WifiLink.h"
#include "WifiNetwork.h"

namespace Linkpace::BssParser {

// Pure functions shared by every backend. The input comes from the air: every element length is
// checked before it is read; truncated, oversized and repeated elements are skipped.

WifiNetwork parse(const RawBss &bss, const SurveyNoise &noise = {});

// The joined link from the interface's records and, when known, the BSS it is joined to.
WifiLink parseLink(const RawLink &link, const std::optional<RawBss> &joined,
                   const SurveyNoise &noise = {});

// "aa:bb:cc:dd:ee:ff" for 6 bytes, absent otherwise.
std::optional<QString> macText(const QByteArray &bytes);

} // namespace Linkpace::BssParser
