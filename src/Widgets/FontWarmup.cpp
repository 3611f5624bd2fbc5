// SPDX-License-Identifier: GPL-3.0-or-later
#include "FontWarmup.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QThreadPool>

namespace Linkpace {

void warmUpFontsInBackground()
{
    // The font database serialises its users, so the main thread simply waits for the list when
    // it needs it before this is done. Measuring a word then asks fontconfig for the fallback
    // fonts of the application's family, which the database keeps for every thread (each
    // thread's font engines are its own, so those cannot be made here).
    QThreadPool::globalInstance()->start([] {
        QFontDatabase::families();
        QFontMetrics(QGuiApplication::font()).horizontalAdvance(QStringLiteral("Linkpace"));
    });
}

} // namespace Linkpace
