#pragma once
// The layout of a signed-distance-field text: lines split at "\n", each line's glyphs side by side
// with WordSpace between them, lines LineSpace apart, every line centred on the text's vertical axis
// and the whole block centred on the origin. Sizes are layout units (atlas pixels); the quads are in
// node units, 0.01 of a layout unit. A character the atlas lacks draws nothing; a blank the atlas
// lacks moves the pen by a quarter of the line height.
#include <cstdint>
#include <string>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/text_set.h"

namespace glimmora::tamrixcore {

inline constexpr float kNodeUnitsPerLayoutUnit = 0.01f;

struct SDFTextStyle {
  float wordSpace = 0.0f;
  float lineSpace = 0.0f;
  bool italic = false;
};

struct SDFLaidGlyph {
  // Node units: left, bottom, right, top.
  maths::vector4 box{0.0f};
  // Atlas coordinates 0..1: left, top, right, bottom.
  maths::vector4 uv{0.0f};
  float shear = 0.0f;  // how far the top edge moves right (italic), node units
};

struct SDFTextLayout {
  std::vector<SDFLaidGlyph> glyphs;
  maths::vector2 size{0.0f};  // layout units
};

SDFTextLayout LayOutSDFText(const SDFTextSetEntity& font, const std::string& text, const SDFTextStyle& style);

}  // namespace glimmora::tamrixcore
