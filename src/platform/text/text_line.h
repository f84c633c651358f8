#pragma once
// A line of text laid out for drawing: one cell per glyph and a glyph texture that holds every cell.
//
// A cell is the glyph's advance wide and the font's line height (ascent + descent) tall; the glyph's
// picture sits in it where the pen puts it, so cells drawn side by side at their advances show the
// shaped line. Cells are in pixels of the size the line was laid out at.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/text/font_face.h"

namespace glimmora::text {

struct LineGlyph {
  float sizeX = 0, sizeY = 0;            // the cell: advance and line height
  float beginX = 0, beginY = 0;          // left edge from the pen; top of the cell above the baseline
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // left, top, right, bottom in the glyph texture
  bool blank = false;                    // no ink (a space)
  std::uint32_t codepoint = 0;
};

struct TextLine {
  std::vector<LineGlyph> glyphs;
  int textureWidth = 0, textureHeight = 0;
  std::vector<std::uint8_t> texture;  // RGBA8, top row first: white with the glyphs' coverage as alpha
};

TextLine LayOutLine(const FontFace& face, std::string_view utf8, int pixelSize, GlyphStyle style);

}  // namespace glimmora::text
