#pragma once

#include <QString>

namespace Linkpace {

// Fixed names: settings, data folders and the desktop entry all hang off these, so they never
// follow QCoreApplication's names (which a test or a wrapper may change).
inline const QString kOrganizationName = QStringLiteral("Linkpace");
inline const QString kApplicationName = QStringLiteral("Linkpace");
inline const QString kApplicationId = QStringLiteral("org.linkpace.Linkpace");

} // namespace Linkpace
