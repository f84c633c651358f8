#pragma once
// Coordinate expressions of the glyph layout: arithmetic over decimal numbers and the three names
// `width`, `height` and `pixel`, whose values depend on the axis (AxisUnits), so that one layout
// serves every view size. The grammar, and nothing else:
//
//   expression := term (("+" | "-") term)*
//   term       := factor (("*" | "/") factor)*
//   factor     := number | "width" | "height" | "pixel" | "(" expression ")" | "-" factor
//   number     := digits ["." digits] [("e" | "E") ["+" | "-"] digits]
//
// Blanks between tokens are ignored; arithmetic is on doubles, so a division by zero gives an
// infinite or not-a-number result. Any other text, a name not among the three included, yields no
// value; nothing is ever run.
#include <optional>
#include <string_view>

#include "maths/maths.h"

namespace glimmora::posteffect {

// The values of the three names on one axis, in fractions of the view along that axis.
struct AxisUnits {
  double width = 1;
  double height = 1;
  double pixel = 1;

  // x: fractions of the view width (width 1, height H / W, pixel 1 / W).
  static AxisUnits X(maths::vector2 view);
  // y: fractions of the view height (width W / H, height 1, pixel 1 / H).
  static AxisUnits Y(maths::vector2 view);
};

std::optional<double> EvaluateCoordinate(std::string_view text, const AxisUnits& units);

}  // namespace glimmora::posteffect
