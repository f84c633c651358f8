#pragma once
// SDFTextNode: a line of text laid out from the glyph table of a signed-distance-field font and
// drawn with the distance-field material, with outline and drop-shadow parameters (a shadow pass
// comes first when shadow parameters were set). The line runs right from the origin, glyph bottoms
// at 0; atlas corners are divided by the atlas size (512) into texture coordinates. After building,
// the node is scaled by 10. The texture is the text set's atlas picture when it made one from a font
// file, else the picture file given at construction, if any.
#include <memory>
#include <optional>
#include <string>

#include "platform/tamrixcore/text_set.h"
#include "render/nodes/glyph_text_node.h"

namespace glimmora::render {

inline constexpr const char* kSDFFontMaterial = "comm:documents/material/sdffont.material";

class SDFTextNode : public GlyphTextNode {
 public:
  // Reads the font's glyph table (a font file, or a table file with its atlas picture).
  // Its slots are registered in the engine's material system.
  explicit SDFTextNode(tamrixcore::Engine& engine, std::string fontPath, std::string atlasPicture = {});

  void SetShadowParams(const maths::vector2& offset, const maths::vector4& colour);
  void SetOutlineParams(float strength, const maths::vector4& colour);
  void SetTextColor(const maths::vector4& colour);
  bool CreateResource(const std::string& text);
  // Forgets the string inserted last.
  void Clear();

  maths::vector4 textColor{0, 0, 0, 1}, outlineColor{0, 0, 0, 1}, shadowColor{0, 0, 0, 0};
  float outlineStrength = 0.0f, shadowStrength = 0.0f;
  maths::vector2 shadowOffset{0.0f};
  std::shared_ptr<tamrixcore::SDFTextSetEntity> textset;
  std::string atlasPicture;
  int stringid = 0;

 private:
  tamrixcore::TexturePtr AtlasTexture() const;
};

}  // namespace glimmora::render
