// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

#include <optional>

namespace Linkpace::Color {

// A colour from "#rrggbb", "#rgb", "0xrrggbb" or bare hex digits; only the low 24 bits count and
// the alpha comes from the argument, clamped to 0...1. Absent for text that is no hex number.
std::optional<QColor> fromHex(const QString &text, double alpha = 1.0);

// Absent when a component lies outside 0...255; alpha is clamped to 0...1.
std::optional<QColor> fromRGB255(int red, int green, int blue, double alpha = 1.0);

// The contrast ratio of two colours as WCAG 2 defines it (relative luminance), 1 to 21; alpha is
// ignored.
double contrastRatio(const QColor &first, const QColor &second);

// `ink` laid over `background` by its alpha: the opaque colour that shows.
QColor over(const QColor &ink, const QColor &background);

// `ink` laid over `background`, then moved toward black or white (whichever reads better there)
// no further than needed for a contrast of `least`; 4.5 is WCAG AA for text. The hue stays, so a
// network keeps its colour, darker on a light row and lighter on a dark one.
QColor readableOn(const QColor &ink, const QColor &background, double least = 4.5);

// The muted text colour of `palette` for captions of lesser weight: its window text half faded
// into the window, no fainter than still reads there.
QColor secondaryText(const QPalette &palette);

} // namespace Linkpace::Color
