#pragma once
// The face-part sticker's blend modes (BlendModeValues): per stored BlendMode (0 to 26) the display
// name, the render's source and destination blend factors, the shader's blend-mode number and the
// look-up-table image (in kBlendLutFolder). Number BLEND_LUT takes the colour from that image.
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/tamrixcore/blend_functions.h"

namespace glimmora::beauty {

enum ShaderBlendMode : int {
  BLEND_NORMAL = 0,
  BLEND_MULTIPLY,
  BLEND_SCREEN,
  BLEND_HUE,
  BLEND_SATURATION,
  BLEND_LUMINOSITY,
  BLEND_COLOR,
  BLEND_BLEND,
  BLEND_EXCLUSION,
  BLEND_HARDLIGHT,
  BLEND_VIVIDLIGHT,
  BLEND_OVERLAY,
  BLEND_COLORBURN,
  BLEND_COLORDODGE,
  BLEND_SOFTLIGHT,
  BLEND_HARDMIX,
  BLEND_PINLIGHT,
  BLEND_LINEARLIGHT,
  BLEND_DIFF,
  BLEND_LINEARBURN,
  BLEND_SUB,
  BLEND_LUT,
};

inline constexpr std::string_view kBlendLutFolder = "comm:documents/make_up/lut/";

struct BlendModeRow {
  std::string_view name;
  tamrixcore::BlendFunction source;
  tamrixcore::BlendFunction destination;
  ShaderBlendMode shader;
  std::string_view lut;  // the image's file name in kBlendLutFolder
};

inline constexpr int kBlendModeCount = 27;
const std::array<BlendModeRow, kBlendModeCount>& BlendModeValues();
// The row of a stored value; a value outside 0 to 26 (which the editor's choice never offers) takes
// row 0, "Normal".
const BlendModeRow& BlendModeRowOf(std::int64_t value);

}  // namespace glimmora::beauty
