/*
 * Lays one line of text out as a strip of glyph cells in a single RGBA texture, with the size and
 * texture coordinates of each glyph. LayOutLine first shapes and renders the glyphs, since the
 * texture width is known only once all advances are summed, then Blit copies each picture into its
 * cell.
 */
#include "platform/text/text_line.h"

#include <algorithm>
#include <cmath>

namespace glimmora::text {
namespace {

struct Cell {
  int x = 0, width = 0;
  GlyphImage image;
  float offsetX = 0, offsetY = 0;
};

// Copies the glyph's coverage into its cell of the texture, clipped to the cell.
void Blit(const Cell& cell, int ascent, int height, int textureWidth, std::vector<std::uint8_t>& texture) {
  const GlyphImage& g = cell.image;
  const int originX = cell.x + g.left + static_cast<int>(std::lround(cell.offsetX));
  // Texture rows count down from the top while top and offsetY count up: with ascent 12 and top 9
  // the picture starts at row 3.
  const int originY = ascent - g.top - static_cast<int>(std::lround(cell.offsetY));
  for (int y = 0; y < g.height; ++y) {
    const int ty = originY + y;
    if (ty < 0 || ty >= height) continue;
    for (int x = 0; x < g.width; ++x) {
      const int tx = originX + x;
      // Ink reaching past the advance, as a slanted glyph's may, is cut here so that it never
      // shows in a neighbour's cell.
      if (tx < cell.x || tx >= cell.x + cell.width) continue;
      std::uint8_t& alpha = texture[(static_cast<std::size_t>(ty) * textureWidth + tx) * 4 + 3];
      alpha = std::max(alpha, g.pixels[static_cast<std::size_t>(y) * g.width + x]);
    }
  }
}

}  // namespace

TextLine LayOutLine(const FontFace& face, std::string_view utf8, int pixelSize, GlyphStyle style) {
  TextLine line;
  const LineMetrics metrics = face.Metrics(pixelSize);
  const int ascent = static_cast<int>(std::ceil(metrics.ascent));
  const int height = std::max(1, ascent + static_cast<int>(std::ceil(metrics.descent)));
  std::vector<Cell> cells;
  int x = 0;
  for (const ShapedGlyph& s : face.Shape(utf8, pixelSize)) {
    Cell cell;
    cell.x = x;
    cell.width = std::max(0, static_cast<int>(std::lround(s.advance)));
    cell.image = face.Render(s.glyphIndex, pixelSize, style, GlyphRendering::Coverage);
    cell.offsetX = s.offsetX;
    cell.offsetY = s.offsetY;
    x += cell.width + 1;  // a clear column between cells keeps linear sampling inside each
    LineGlyph g;
    g.sizeX = static_cast<float>(cell.width);
    g.sizeY = static_cast<float>(height);
    g.beginY = static_cast<float>(ascent);
    g.blank = cell.image.empty();
    g.codepoint = s.codepoint;
    line.glyphs.push_back(g);
    cells.push_back(std::move(cell));
  }
  // At least one pixel wide, so an empty line still has a texture and the divisions by w below are
  // defined.
  line.textureWidth = std::max(1, x);
  line.textureHeight = height;
  // Every pixel is white and only alpha carries coverage, so sampling at a glyph's edge blends no
  // dark colour in.
  line.texture.assign(static_cast<std::size_t>(line.textureWidth) * height * 4, 255);
  for (std::size_t i = 3; i < line.texture.size(); i += 4) line.texture[i] = 0;
  const float w = static_cast<float>(line.textureWidth), h = static_cast<float>(height);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    Blit(cells[i], ascent, height, line.textureWidth, line.texture);
    // Glyphs and cells were appended together, so one index serves both. With advances 10 and 8
    // the texture is 20 wide and the second glyph spans 11/20 to 19/20, leaving out the clear
    // column.
    LineGlyph& g = line.glyphs[i];
    g.u0 = static_cast<float>(cells[i].x) / w;
    g.u1 = static_cast<float>(cells[i].x + cells[i].width) / w;
    g.v0 = 0.0f;
    g.v1 = h / h;
  }
  return line;
}

}  // namespace glimmora::text
