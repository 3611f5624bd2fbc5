/*
 * Checks that an address is present, valid and http or https before handing it to the desktop's
 * URL handler.
 */
#include "WebPage.h"

#include <QDesktopServices>

namespace Linkpace {

bool openWebPage(const std::optional<QUrl> &url)
{
    if (!url || !url->isValid())
        return false;
    const QString scheme = url->scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    return QDesktopServices::openUrl(*url);
}

} // namespace Linkpace
