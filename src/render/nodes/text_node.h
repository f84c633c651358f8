#pragma once
// TextNode: a line of text rasterised from a font file by the engine's text set and drawn with the
// font material, optionally with an outline pass first. No line breaking.
//
// CreateResource lays the text out centred on the node: the pen starts at (-width / 2, -size / 2),
// width the sum of the glyph widths (the word space is not counted). A first glyph wider than the
// maximum width builds nothing; blank glyphs move the pen without a quad; once the pen reaches the
// start + the maximum width the remaining glyphs are dropped (the glyph just placed stays).
#include <memory>
#include <string>

#include "platform/tamrixcore/text_set.h"
#include "render/nodes/glyph_text_node.h"

namespace glimmora::render {

inline constexpr const char* kFontMaterial = "comm:documents/material/font.material";

class TextNode : public GlyphTextNode {
 public:
  // Its slots are registered in the engine's material system.
  TextNode(tamrixcore::Engine& engine, std::string fontPath);

  struct Style {
    maths::vector4 colour{0.0f, 0.0f, 0.0f, 1.0f};
    float maxWidth = 100000.0f;
    float wordSpace = 0.0f;
    bool bold = false, italic = false;
    float outlineStrength = 0.0f;
    maths::vector4 outlineColour{0.0f, 0.0f, 0.0f, 1.0f};
  };
  // False when nothing is built (no font, a first glyph too wide, a render that refuses).
  bool CreateResource(const std::string& text, int fontSize, const Style& style);
  // Releases the last string from the text set.
  void Clear();

  std::string fontPath;
  std::shared_ptr<tamrixcore::TextSetEntity> textentity;
  int stringid = 0;
  maths::vector2 m_fontsize{10.0f, 10.0f};
};

}  // namespace glimmora::render
