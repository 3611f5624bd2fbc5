// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>

#include <optional>

namespace Linkpace {

// Whether an address is a web page that may be opened: a valid http or https address with a
// host. Other schemes could start a program through their handler (file:, javascript:, a custom
// scheme), so addresses from outside must pass this first.
bool isWebPageUrl(const QUrl &url);

// Opens a web page in the user's browser, only when isWebPageUrl holds. Nothing opens for an
// absent address. Answers whether the page was handed on.
bool openWebPage(const std::optional<QUrl> &url);

} // namespace Linkpace
