// SPDX-License-Identifier: GPL-3.0-or-later
#include "Resources.h"

#include <QCoreApplication>
#include <QTranslator>

namespace Linkpace::Resources {

void installTranslations(QCoreApplication &application)
{
    // The translator is parented to the application so it lives as long as the application. If the
    // file fails to load, it is deleted and nothing is installed, so every key shows as itself.
    auto *translator = new QTranslator(&application);
    if (translator->load(QStringLiteral(":/i18n/linkpace_en.qm")))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace Linkpace::Resources
