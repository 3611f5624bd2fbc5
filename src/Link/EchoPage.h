// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace Linkpace::EchoPage {

// The public address an echo page tells: the ASCII digits and dots of its text, in order.
// Absent when the page is no UTF-8 text. Pure.
std::optional<QString> publicAddress(const QByteArray &page);

} // namespace Linkpace::EchoPage
