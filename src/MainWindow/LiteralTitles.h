// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace Linkpace {

// A button's caption shows `&` itself, not as the mark of a shortcut.
inline QString literalButtonTitle(const QString &title)
{
    return QString(title).replace(u'&', QStringLiteral("&&"));
}

// The window title shows "[*]" itself, not as the place of the modified mark.
inline QString literalWindowTitle(const QString &title)
{
    return QString(title).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

} // namespace Linkpace
