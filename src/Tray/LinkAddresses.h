// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace Linkpace {

class NetworkInfo;

// The addresses behind the link, asked of the link facade and shown in the labels of `view` named
// localIPValue and gatewayIPValue (both or neither) and publicIPValue. Each arrives on the main
// queue and is dropped when the view is gone by then; a missing or empty address leaves its label
// as it was.
void showLocalAddresses(NetworkInfo &networkInfo, QWidget *view);
void showPublicAddress(NetworkInfo &networkInfo, QWidget *view);

} // namespace Linkpace
