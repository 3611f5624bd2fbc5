// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Basics/LocalizedText.h"

#include <QString>

#include <optional>

class QObject;

namespace Linkpace::Localizable {

// Layouts name a control's caption by a translation key in the dynamic property "locKey" (and a
// line edit's placeholder in "placeholaderLocKey"). The key is looked up once and the text put
// into the caption the control shows; the property itself is not kept.

inline constexpr char kLocKey[] = "locKey";
inline constexpr char kPlaceholderLocKey[] = "placeholaderLocKey";

// Label and line edit: text; button and action (menu and toolbar items): text; menu: title;
// a tab page: its tab's label; any other widget (windows, panes): window title.
void setLocKey(QObject *control, const std::optional<QString> &key);
// Line edit: placeholder text; nothing for other controls.
void setPlaceholaderLocKey(QObject *control, const std::optional<QString> &key);

// Applies and removes both properties on `root` and every object below it.
void apply(QObject *root);

} // namespace Linkpace::Localizable
