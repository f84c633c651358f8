/*
 * Turns a BlendMode value into the fixed-function factors and the shader mode for drawing the
 * glares, through a constant table indexed by the value minus one. The lookup tests range and
 * wholeness before it indexes, so a value without a row comes back as an empty optional and the
 * caller decides what to draw with.
 */
#include "posteffect/glow/glare_blend_table.h"

#include <array>
#include <cmath>

namespace glimmora::posteffect::glare {
namespace {

using tamrixcore::BL_DST_COLOR;
using tamrixcore::BL_ONE;
using tamrixcore::BL_ONE_MINUS_SRC_ALPHA;
using tamrixcore::BL_ONE_MINUS_SRC_COLOR;
using tamrixcore::BL_SRC_ALPHA;
using tamrixcore::BL_ZERO;

// Draws source-alpha over the target, so rows built here differ only in the mode the shader mixes
// with.
constexpr BlendRow Over(ShaderBlend mode) {
  return {BL_SRC_ALPHA, BL_ONE_MINUS_SRC_ALPHA, mode};
}

// Position decides the row: entry i serves BlendMode i + 1, so inserting or moving one changes
// what the later values draw. A list shorter than kBlendRows would still compile and leave zeroed
// rows at the end.
constexpr std::array<BlendRow, kBlendRows> kRows = {{
    Over(BLEND_NORMAL),                              // 1 normal
    Over(BLEND_LUT),                                 // 2 darken
    {BL_DST_COLOR, BL_ZERO, BLEND_MULTIPLY},         // 3 multiply
    Over(BLEND_COLORBURN),                           // 4 colour burn
    Over(BLEND_LINEARBURN),                          // 5 linear burn
    Over(BLEND_LUT),                                 // 6 darker colour
    Over(BLEND_LUT),                                 // 7 lighten
    {BL_ONE, BL_ONE_MINUS_SRC_COLOR, BLEND_SCREEN},  // 8 screen
    Over(BLEND_COLORDODGE),                          // 9 colour dodge
    Over(BLEND_LUT),                                 // 10 linear dodge
    Over(BLEND_LUT),                                 // 11 light
    Over(BLEND_OVERLAY),                             // 12 overlay
    Over(BLEND_SOFTLIGHT),                           // 13 soft light
    Over(BLEND_HARDLIGHT),                           // 14 hard light
    Over(BLEND_VIVIDLIGHT),                          // 15 vivid light
    Over(BLEND_LINEARLIGHT),                         // 16 linear light
    Over(BLEND_PINLIGHT),                            // 17 pin light
    Over(BLEND_HARDMIX),                             // 18 hard mix
    Over(BLEND_DIFF),                                // 19 difference
    Over(BLEND_EXCLUSION),                           // 20 exclusion
    Over(BLEND_SUB),                                 // 21 subtract
    Over(BLEND_LUT),                                 // 22 divide
    Over(BLEND_HUE),                                 // 23 hue
    Over(BLEND_SATURATION),                          // 24 saturation
    Over(BLEND_COLOR),                               // 25 colour
    Over(BLEND_LUMINOSITY),                          // 26 luminosity
    Over(BLEND_BLEND),                               // 27 blend
    {BL_ONE, BL_ONE, BLEND_ADD},                     // 28 add
}};

}  // namespace

std::optional<BlendRow> BlendRowOf(float blendMode) {
  // The negated in-range test also turns away NaN, which fails both comparisons, before the cast
  // below can see it.
  if (!(blendMode >= 1.0f && blendMode <= static_cast<float>(kBlendRows))) return std::nullopt;
  if (std::floor(blendMode) != blendMode) return std::nullopt;
  // After both checks the cast is exact: 8.0 gives index 7, the screen row, while 8.5 has already
  // left at the floor test.
  return kRows[static_cast<std::size_t>(blendMode) - 1];
}

}  // namespace glimmora::posteffect::glare
