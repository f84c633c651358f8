/*
 * Packs signed-distance glyphs into one square picture and converts the table of their cells to
 * and from text. BuildSdfAtlas renders each character through the FontFace, asks Packer for a
 * cell, paints it and records the cell under its code point. WriteGlyphTable and ParseGlyphTable
 * handle the cells alone; the pixels travel separately in the picture.
 */
#include "platform/text/sdf_atlas.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/corelib/log.h"

namespace glimmora::text {
namespace {

// Fills rows from left to right and top to bottom, never going back to an earlier row. In a 512
// atlas a first cell 20 wide lies at x 1 and the next starts at x 22.
struct Packer {
  int size, x = 1, y = 1, rowHeight = 0;
  // The corner of a free w x h cell, or nothing when the atlas is full; one clear pixel between cells.
  std::optional<std::pair<int, int>> Place(int w, int h) {
    if (x + w + 1 > size) {
      x = 1;
      y += rowHeight + 1;
      rowHeight = 0;
    }
    // The width test catches a cell too wide even for an empty row. A refusal does not end the
    // packing, as a shorter cell may still fit later.
    if (w + 2 > size || y + h + 1 > size) return std::nullopt;
    std::pair<int, int> at{x, y};
    x += w + 1;
    rowHeight = std::max(rowHeight, h);
    return at;
  }
};

void Paint(SdfAtlas& atlas, const GlyphImage& image, int atX, int atY) {
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t d = image.pixels[static_cast<std::size_t>(y) * image.width + x];
      std::uint8_t* px = &atlas.picture[(static_cast<std::size_t>(atY + y) * atlas.size + atX + x) * 4];
      px[0] = px[1] = px[2] = px[3] = d;
    }
}

// The space before the key keeps "x" from matching the end of a longer key, so the line must have
// one before its first key too. A missing key gives -1, which ParseGlyphTable rejects.
int Field(std::string_view line, std::string_view key) {
  const std::string needle = " " + std::string(key) + "=";
  const std::size_t at = line.find(needle);
  if (at == std::string_view::npos) return -1;
  return std::atoi(std::string(line.substr(at + needle.size(), 12)).c_str());
}

}  // namespace

std::vector<std::uint32_t> PrintableAscii() {
  std::vector<std::uint32_t> out;
  for (std::uint32_t c = 32; c < 127; ++c) out.push_back(c);
  return out;
}

SdfAtlas BuildSdfAtlas(const FontFace& face, const std::vector<std::uint32_t>& codepoints, int pixelSize,
                       int spread, int atlasSize) {
  SdfAtlas atlas;
  atlas.size = atlasSize;
  atlas.picture.assign(static_cast<std::size_t>(atlasSize) * atlasSize * 4, 0);
  Packer packer{atlasSize};
  for (std::uint32_t cp : codepoints) {
    // A character the font lacks has index 0, so the font's own missing-glyph picture is stored
    // for it.
    const std::uint32_t index = face.GlyphIndexOf(cp);
    GlyphImage image =
        face.Render(index, pixelSize, GlyphStyle::Regular, GlyphRendering::SignedDistance, spread);
    if (image.empty()) {  // no ink: a cell of the advance, left clear
      // Only ASCII can be passed as a single UTF-8 byte; other characters without ink borrow the
      // advance of "?".
      const auto shaped = face.Shape(std::string(1, static_cast<char>(cp < 128 ? cp : '?')), pixelSize);
      image.width =
          shaped.empty() ? pixelSize / 3 : std::max(1, static_cast<int>(std::lround(shaped[0].advance)));
      image.height = 1;
      image.pixels.assign(static_cast<std::size_t>(image.width), 0);
    }
    const auto at = packer.Place(image.width, image.height);
    if (!at) {
      corelib::LogError("SdfAtlas: the atlas is full; character " + std::to_string(cp) + " is left out");
      continue;
    }
    Paint(atlas, image, at->first, at->second);
    atlas.glyphs[cp] = AtlasGlyph{at->first, at->second, image.width, image.height};
  }
  return atlas;
}

std::string WriteGlyphTable(const SdfAtlas& atlas) {
  std::ostringstream out;
  out << "common scaleW=" << atlas.size << " scaleH=" << atlas.size << "\n";
  out << "chars count=" << atlas.glyphs.size() << "\n";
  for (const auto& [cp, g] : atlas.glyphs)
    out << "char id=" << cp << " x=" << g.x << " y=" << g.y << " width=" << g.width << " height=" << g.height
        << "\n";
  return out.str();
}

std::optional<std::map<std::uint32_t, AtlasGlyph>> ParseGlyphTable(std::string_view text) {
  std::map<std::uint32_t, AtlasGlyph> glyphs;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    // The added space lets the test below match at the line start, while "chars count=" fails it
    // for want of a space after "char".
    const std::string line = " " + std::string(text.substr(start, end - start));
    start = end + 1;
    if (line.rfind(" char ", 0) != 0) continue;
    const int id = Field(line, "id"), x = Field(line, "x"), y = Field(line, "y");
    const int w = Field(line, "width"), h = Field(line, "height");
    // A line lacking a field is skipped alone; the rest of the table is still read.
    if (id < 0 || x < 0 || y < 0 || w < 0 || h < 0) continue;
    glyphs[static_cast<std::uint32_t>(id)] = AtlasGlyph{x, y, w, h};
  }
  if (glyphs.empty()) {
    corelib::LogError("SdfAtlas: the glyph table holds no character");
    return std::nullopt;
  }
  return glyphs;
}

}  // namespace glimmora::text
