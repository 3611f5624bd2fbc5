#pragma once

#include <QString>

#include <optional>

namespace Linkpace::Localizable {

// The text for a key: its translation, the key itself when there is none, empty for no key.
QString text(const std::optional<QString> &key);

} // namespace Linkpace::Localizable
