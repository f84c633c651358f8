#pragma once
// The glare effect's blend table: for each BlendMode row 1 to 28 the source and destination factors
// (the engine's blend numbers, sent as _BlendSrc and _BlendDst) and the shader's blend mode (sent as
// _BlendMode). Rows 3 (multiply), 8 (screen) and 28 (add) are finished by the fixed function; the
// others draw source-alpha over, the shader mixing its own blend in.
#include <optional>

#include "platform/tamrixcore/blend_functions.h"

namespace glimmora::posteffect::glare {

// The shader's blend modes.
enum ShaderBlend : int {
  BLEND_NORMAL = 0,
  BLEND_MULTIPLY = 1,
  BLEND_SCREEN = 2,
  BLEND_HUE = 3,
  BLEND_SATURATION = 4,
  BLEND_LUMINOSITY = 5,
  BLEND_COLOR = 6,
  BLEND_BLEND = 7,
  BLEND_EXCLUSION = 8,
  BLEND_HARDLIGHT = 9,
  BLEND_VIVIDLIGHT = 10,
  BLEND_OVERLAY = 11,
  BLEND_COLORBURN = 12,
  BLEND_COLORDODGE = 13,
  BLEND_SOFTLIGHT = 14,
  BLEND_HARDMIX = 15,
  BLEND_PINLIGHT = 16,
  BLEND_LINEARLIGHT = 17,
  BLEND_DIFF = 18,
  BLEND_LINEARBURN = 19,
  BLEND_SUB = 20,
  BLEND_LUT = 21,
  BLEND_ADD = 22,
};

struct BlendRow {
  tamrixcore::BlendFunction source;
  tamrixcore::BlendFunction destination;
  ShaderBlend mode;
  friend bool operator==(const BlendRow&, const BlendRow&) = default;
};

inline constexpr int kBlendRows = 28;

// The row of a BlendMode value: a whole number from 1 to 28; nothing for any other value.
std::optional<BlendRow> BlendRowOf(float blendMode);

}  // namespace glimmora::posteffect::glare
