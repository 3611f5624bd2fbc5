// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace Linkpace {

// A server's or a site's address as a URL to request: absent when empty, malformed or without a
// host, so that nothing is requested from it.
inline std::optional<QUrl> requestUrl(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

} // namespace Linkpace
