#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace Linkpace::Color {

// A colour from "#rrggbb", "#rgb", "0xrrggbb" or bare hex digits; only the low 24 bits count and
// the alpha comes from the argument, clamped to 0...1. Absent for text that is no hex number.
std::optional<QColor> fromHex(const QString &text, double alpha = 1.0);

// Absent when a component lies outside 0...255; alpha is clamped to 0...1.
std::optional<QColor> fromRGB255(int red, int green, int blue, double alpha = 1.0);

} // namespace Linkpace::Color
