/*
 * Holds the fixed table that maps a blend mode's number to its blend factors, shader mode and
 * texture name. Callers either take the whole table or look up one row, and a number outside the
 * table falls back to the first row. The data is constant, so returned references stay valid
 * throughout the program.
 */
#include "beauty/face_parts/blend_modes.h"

namespace glimmora::beauty {
namespace {

using namespace tamrixcore;  // NOLINT: the factor names read as the table does

// A row's position is its mode number, so inserting or reordering rows changes what existing
// numbers select. Multiply computes source times destination: 0.5 over 0.4 gives 0.2. Screen gives
// 0.5 + 0.4 x (1 - 0.5) = 0.7. Rows with BL_ONE, BL_ZERO overwrite the destination, so any mixing
// with it must already be in the source colour. Each BLEND_LUT row names its own texture, while
// the others share white.png.
constexpr std::array<BlendModeRow, kBlendModeCount> kRows = {{
    {"Normal", BL_SRC_ALPHA, BL_ONE_MINUS_SRC_ALPHA, BLEND_NORMAL, "white.png"},
    {"Darken[heavy]", BL_ONE, BL_ZERO, BLEND_LUT, "darken.png"},
    {"Multiply", BL_DST_COLOR, BL_ZERO, BLEND_MULTIPLY, "white.png"},
    {"Color_burn[heavy]", BL_ONE, BL_ZERO, BLEND_COLORBURN, "white.png"},
    {"Linear_burn[heavy]", BL_ONE, BL_ZERO, BLEND_LINEARBURN, "white.png"},
    {"Dark[heavy]", BL_ONE, BL_ZERO, BLEND_LUT, "dark.png"},
    {"Lighten[heavy]", BL_ONE, BL_ZERO, BLEND_LUT, "lighten.png"},
    {"Screen", BL_ONE, BL_ONE_MINUS_SRC_COLOR, BLEND_SCREEN, "white.png"},
    {"Color_dodge[heavy]", BL_ONE, BL_ZERO, BLEND_COLORDODGE, "white.png"},
    {"Linear_dodge[heavy]", BL_ONE, BL_ZERO, BLEND_LUT, "lineardodge.png"},
    {"Light[heavy]", BL_ONE, BL_ZERO, BLEND_LUT, "light.png"},
    {"Overlay[heavy]", BL_ONE, BL_ZERO, BLEND_OVERLAY, "white.png"},
    {"Soft_light[heavy]", BL_ONE, BL_ZERO, BLEND_SOFTLIGHT, "white.png"},
    {"Hard_light[heavy]", BL_ONE, BL_ZERO, BLEND_HARDLIGHT, "white.png"},
    {"Vivid_light[heavy]", BL_ONE, BL_ZERO, BLEND_VIVIDLIGHT, "white.png"},
    {"Linear_light[heavy]", BL_ONE, BL_ZERO, BLEND_LINEARLIGHT, "white.png"},
    {"Pin_light[heavy]", BL_ONE, BL_ZERO, BLEND_PINLIGHT, "white.png"},
    {"Hard_mix[heavy]", BL_ONE, BL_ZERO, BLEND_HARDMIX, "white.png"},
    {"Difference[heavy]", BL_ONE, BL_ZERO, BLEND_DIFF, "white.png"},
    {"Exclusion[heavy]", BL_ONE, BL_ZERO, BLEND_EXCLUSION, "white.png"},
    {"Subtract[heavy]", BL_ONE, BL_ZERO, BLEND_SUB, "white.png"},
    {"Divide[heavy]", BL_ONE, BL_ZERO, BLEND_LUT, "div.png"},
    {"Hue[heavy]", BL_ONE, BL_ZERO, BLEND_HUE, "white.png"},
    {"Saturation[heavy]", BL_ONE, BL_ZERO, BLEND_SATURATION, "white.png"},
    {"Color[heavy]", BL_ONE, BL_ZERO, BLEND_COLOR, "white.png"},
    {"Luminosity[heavy]", BL_ONE, BL_ZERO, BLEND_LUMINOSITY, "white.png"},
    {"Blend[heavy]", BL_ONE, BL_ZERO, BLEND_BLEND, "white.png"},
}};

}  // namespace

const std::array<BlendModeRow, kBlendModeCount>& BlendModeValues() {
  return kRows;
}

// The range is tested on the signed value before the cast, so -1 gives Normal instead of wrapping
// to a huge index; 7 gives Screen.
const BlendModeRow& BlendModeRowOf(std::int64_t value) {
  return value >= 0 && value < kBlendModeCount ? kRows[static_cast<std::size_t>(value)] : kRows[0];
}

}  // namespace glimmora::beauty
