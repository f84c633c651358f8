#pragma once
// The text of the glyph effect laid out as quads cut from a glyph atlas, and the dynamic mesh made
// of them. The atlas is a grid of row x col equal cells; the mapping's text names a cell for each of
// its first row x col bytes (the k-th byte, from 0, is row k / col, column k % col; a byte named
// twice takes its later cell). Characters are single bytes.
//
// Each line of the text (the runs between newlines; empty lines dropped) is laid out by the layout
// item of the same position: `size` is a character cell on screen, `spacing` the pen's advance after
// each drawn character, `anchor` the point of the line's box (as fractions of the box) that lands
// on `offset`. Screen positions are fractions of the view from the top left. A byte the map does
// not hold draws nothing and leaves the pen. Lines without an item, and items without a line, are
// not drawn.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "maths/maths.h"
#include "posteffect/glyph/rect.h"
#include "value/value.h"

namespace glimmora::posteffect {

struct GlyphCell {
  int row = 0, col = 0;
};

struct GlyphMapping {
  int rows = 1, cols = 1;
  std::array<std::optional<GlyphCell>, 256> cells{};  // by byte
  const std::optional<GlyphCell>& CellOf(char byte) const { return cells[static_cast<unsigned char>(byte)]; }
};

// One layout item: the two coordinate expressions (x, y) of each of its four keys.
struct GlyphLayoutItem {
  std::array<std::string, 2> size, spacing, anchor, offset;
};

// One character on screen: its rectangle and its atlas cell.
struct GlyphQuad {
  Rect rect;
  GlyphCell cell;
};

// The mesh of the quads: four vertices each, positions (x, y, 0, 1) and texture coordinates as 16-bit
// floats, six 16-bit indices each.
struct GlyphMesh {
  std::vector<std::uint16_t> positions;  // 4 halves per vertex
  std::vector<std::uint16_t> coords;     // 2 halves per vertex
  std::vector<std::uint16_t> indices;
  size_t Quads() const { return indices.size() / 6; }
  void Clear() {
    positions.clear();
    coords.clear();
    indices.clear();
  }
};

// What the 16-bit indices can address.
inline constexpr size_t kMaxGlyphQuads = 16384;

// The decoded mapping {"row", "col", "map"}; nothing, with the fault in `error`, when it lacks
// positive whole numbers of rows and columns or a text map.
std::optional<GlyphMapping> DecodeGlyphMapping(const value::Value& decoded, std::string& error);
// The decoded layout list; nothing, with the fault, when an item lacks one of its four keys of two
// expressions (each a text, or a number read as its text).
std::optional<std::vector<GlyphLayoutItem>> DecodeGlyphSetting(const value::Value& decoded,
                                                               std::string& error);
// The lines of a text.
std::vector<std::string> SplitGlyphLines(std::string_view text);

// The quads of one line laid out by one item on a view of `view` pixels; nothing, with the fault,
// when an expression yields no value.
std::optional<std::vector<GlyphQuad>> LayOutGlyphLine(std::string_view line, const GlyphLayoutItem& item,
                                                      const GlyphMapping& mapping, maths::vector2 view,
                                                      std::string& error);

// The mesh of every line with its item, in line order, written into `mesh` (emptied first, its
// storage reused); false, with the fault, when a line fails. Beyond kMaxGlyphQuads the text is cut
// (`cut` says so).
bool BuildGlyphMesh(const std::vector<std::string>& lines, const std::vector<GlyphLayoutItem>& items,
                    const GlyphMapping& mapping, maths::vector2 view, GlyphMesh& mesh, std::string& error,
                    bool& cut);

// Appends one quad's four vertices and six indices.
void AppendGlyphQuad(GlyphMesh& mesh, const GlyphQuad& quad, const GlyphMapping& mapping);

// The value of a 16-bit float.
float HalfToFloat(std::uint16_t half);

}  // namespace glimmora::posteffect
