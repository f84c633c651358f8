#pragma once
// SDF glyph atlases: signed-distance glyphs rendered by FreeType's SDF renderer and packed in rows
// into one square picture (512 by 512 unless asked otherwise), with the glyph table that says where
// each character lies. The table is written and read in the BMFont text form ("char id=65 x=..
// y=.. width=.. height=.."), so a prepared picture and its table can come from files.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/font_face.h"

namespace glimmora::text {

inline constexpr int kSdfAtlasSize = 512;

struct AtlasGlyph {
  int x = 0, y = 0;  // top-left corner in the atlas, y counted down from the top
  int width = 0, height = 0;
};

struct SdfAtlas {
  int size = kSdfAtlasSize;
  std::map<std::uint32_t, AtlasGlyph> glyphs;  // by code point
  std::vector<std::uint8_t> picture;           // RGBA8, top row first; the distance in every channel
};

// The printable ASCII characters, space to tilde.
std::vector<std::uint32_t> PrintableAscii();

// Renders the characters at the pixel size and packs them; characters that do not fit are left out
// (logged). A space gets a cell of its advance with no ink.
SdfAtlas BuildSdfAtlas(const FontFace& face, const std::vector<std::uint32_t>& codepoints, int pixelSize,
                       int spread = 6, int atlasSize = kSdfAtlasSize);

std::string WriteGlyphTable(const SdfAtlas& atlas);
// The glyph table of BMFont text; nothing, with a logged error, when no "char" line can be read.
std::optional<std::map<std::uint32_t, AtlasGlyph>> ParseGlyphTable(std::string_view text);

}  // namespace glimmora::text
