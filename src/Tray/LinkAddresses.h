// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLabel;

namespace Linkpace {

class NetworkInfo;

// The addresses behind the link, asked of the link facade and shown in the given labels: the local
// address and the gateway's (both or neither), and the public address. Each arrives on the main
// queue and is dropped when its label is gone by then; a missing or empty address, or one longer
// than any address (displayAddress), leaves its label as it was.
void showLocalAddresses(NetworkInfo &networkInfo, QLabel *localIPValue, QLabel *gatewayIPValue);
void showPublicAddress(NetworkInfo &networkInfo, QLabel *publicIPValue);

} // namespace Linkpace
