// SPDX-License-Identifier: GPL-3.0-or-later
#include "FontWarmup.h"

#include <QFontDatabase>
#include <QThreadPool>

namespace Linkpace {

void warmUpFontsInBackground()
{
    // The font database serialises its users, so the main thread simply waits for the list when
    // it needs it before this is done.
    QThreadPool::globalInstance()->start([] { QFontDatabase::families(); });
}

} // namespace Linkpace
