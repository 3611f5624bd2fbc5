#pragma once

#include <QUrl>

#include <optional>

namespace Linkpace {

// Opens a web page in the user's browser. Only http and https: an address from the settings must
// not start a program through another scheme's handler. Nothing opens for an absent address.
// Answers whether the page was handed on.
bool openWebPage(const std::optional<QUrl> &url);

} // namespace Linkpace
