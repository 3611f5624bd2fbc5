// SPDX-License-Identifier: GPL-3.0-or-later
#include "WebPage.h"

#include <QDesktopServices>

namespace Linkpace {

bool isWebPageUrl(const QUrl &url)
{
    // An invalid address, or one without a host, is refused before its scheme is looked at.
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool openWebPage(const std::optional<QUrl> &url)
{
    // The checks short-circuit, so the browser is asked only for an address that passed both; the
    // answer is whatever openUrl reports.
    return url && isWebPageUrl(*url) && QDesktopServices::openUrl(*url);
}

} // namespace Linkpace
