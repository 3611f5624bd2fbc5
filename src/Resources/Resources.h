// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

namespace Linkpace::Resources {

// Installs the built-in English texts for every qtTrId() key. A key without a text shows the key.
void installTranslations(QCoreApplication &application);

} // namespace Linkpace::Resources
