/*
 * Decodes the mapping and the layout items, splits the text into lines, and builds the mesh from
 * them. BuildGlyphMesh pairs line i with item i, has LayOutGlyphLine place the quads in fractions
 * of the view, and appends them as half-float vertices with 16-bit indices. Faults come back as an
 * empty result or false, with a message in error.
 */
#include "posteffect/glyph/glyph_layout.h"

#include <algorithm>
#include <charconv>

#include <glm/gtc/packing.hpp>

#include "posteffect/glyph/coordinate_expression.h"
#include "value/table.h"

namespace glimmora::posteffect {
namespace {

std::optional<int> PositiveWhole(const value::Value& value) {
  const std::optional<double> number = value.asNumber();
  // The range is tested before the cast, because converting a double that does not fit an int is
  // undefined. 2.5 fails the last test, as it differs from 2.
  if (!number || *number < 1 || *number > 65536 || *number != static_cast<int>(*number)) return std::nullopt;
  return static_cast<int>(*number);
}

// An expression as a text: a text as it is, a number by its text form.
std::optional<std::string> ExpressionText(const value::Value& value) {
  if (const std::string* text = value.asString()) return *text;
  if (const std::optional<double> number = value.asNumber()) {
    char digits[32];
    // The shortest form that reads back to the same double is written, at most 24 characters.
    // Forms such as -0.5 or 1e-07 are valid expressions for the parser.
    const auto written = std::to_chars(digits, digits + sizeof digits, *number);
    return std::string(digits, written.ptr);
  }
  return std::nullopt;
}

bool DecodePair(const value::Table& item, const char* key, std::array<std::string, 2>& pair) {
  const value::TablePtr list = item.rawget(key).asTable();
  if (!list) return false;
  for (int i = 0; i < 2; ++i) {
    // List entries count from 1, so pair[0] is entry 1 and pair[1] is entry 2; further entries are
    // ignored.
    std::optional<std::string> text = ExpressionText(list->rawget(static_cast<std::int64_t>(i + 1)));
    if (!text) return false;
    pair[i] = *text;
  }
  return true;
}

// The first expression is measured in x units and the second in y units. If both fail, the message
// names the first, and x and y are left unwritten.
bool Evaluate(const std::array<std::string, 2>& pair, maths::vector2 view, double& x, double& y,
              std::string& error) {
  const std::optional<double> ex = EvaluateCoordinate(pair[0], AxisUnits::X(view));
  const std::optional<double> ey = EvaluateCoordinate(pair[1], AxisUnits::Y(view));
  if (!ex || !ey) {
    error = "the expression \"" + (ex ? pair[1] : pair[0]) + "\" has no value";
    return false;
  }
  x = *ex;
  y = *ey;
  return true;
}

// A half keeps 11 significant bits: between 0.5 and 1 its steps are 1/2048, about half a pixel in
// a view 1080 wide.
std::uint16_t Half(double value) {
  return glm::packHalf1x16(static_cast<float>(value));
}

}  // namespace

std::optional<GlyphMapping> DecodeGlyphMapping(const value::Value& decoded, std::string& error) {
  const value::TablePtr table = decoded.asTable();
  if (!table) {
    error = "the mapping is not an object";
    return std::nullopt;
  }
  const std::optional<int> rows = PositiveWhole(table->rawget("row"));
  const std::optional<int> cols = PositiveWhole(table->rawget("col"));
  const std::string* map = table->rawget("map").asString();
  if (!rows || !cols || !map) {
    error = "the mapping needs whole positive \"row\" and \"col\" and a text \"map\"";
    return std::nullopt;
  }
  GlyphMapping mapping{*rows, *cols, {}};
  // Multiplied as size_t, since 65536 x 65536 cells would overflow an int.
  const size_t cells = static_cast<size_t>(*rows) * static_cast<size_t>(*cols);
  // Cells are numbered along the rows: with 4 columns, byte 5 of the map lands in row 1, column 1.
  // The key is a byte, so a character of several UTF-8 bytes takes several cells. A repeated byte
  // keeps its last cell, and bytes beyond the grid are ignored.
  for (size_t k = 0; k < map->size() && k < cells; ++k)
    mapping.cells[static_cast<unsigned char>((*map)[k])] = {static_cast<int>(k / *cols),
                                                            static_cast<int>(k % *cols)};
  return mapping;
}

std::optional<std::vector<GlyphLayoutItem>> DecodeGlyphSetting(const value::Value& decoded,
                                                               std::string& error) {
  const value::TablePtr list = decoded.asTable();
  if (!list) {
    error = "the layout is not a list";
    return std::nullopt;
  }
  std::vector<GlyphLayoutItem> items;
  for (std::int64_t i = 1;; ++i) {
    const value::Value entry = list->rawget(i);
    // The list ends at its first absent index. An empty list is accepted and leaves no line to
    // draw.
    if (entry.isAbsent()) break;
    const value::TablePtr item = entry.asTable();
    GlyphLayoutItem decodedItem;
    if (!item || !DecodePair(*item, "size", decodedItem.size) ||
        !DecodePair(*item, "spacing", decodedItem.spacing) ||
        !DecodePair(*item, "anchor", decodedItem.anchor) ||
        !DecodePair(*item, "offset", decodedItem.offset)) {
      // One bad item refuses the whole layout, since dropping it would shift the later items onto
      // other lines.
      error = "layout item " + std::to_string(i) +
              " needs \"size\", \"spacing\", \"anchor\" and \"offset\", each of two expressions";
      return std::nullopt;
    }
    items.push_back(std::move(decodedItem));
  }
  return items;
}

std::vector<std::string> SplitGlyphLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    // Empty lines are dropped and use up no layout item: in "a\n\nb", a takes item 0 and b takes
    // item 1.
    if (end > start) lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::optional<std::vector<GlyphQuad>> LayOutGlyphLine(std::string_view line, const GlyphLayoutItem& item,
                                                      const GlyphMapping& mapping, maths::vector2 view,
                                                      std::string& error) {
  double sx, sy, dx, dy, ax, ay, ox, oy;
  // The expressions are evaluated once per line, before any character, so a bad one fails even a
  // line without mapped characters.
  if (!Evaluate(item.size, view, sx, sy, error) || !Evaluate(item.spacing, view, dx, dy, error) ||
      !Evaluate(item.anchor, view, ax, ay, error) || !Evaluate(item.offset, view, ox, oy, error))
    return std::nullopt;
  std::vector<GlyphQuad> quads;
  quads.reserve(std::min(line.size(), kMaxGlyphQuads));
  double penX = 0, penY = 0;
  Rect box;
  for (const char byte : line) {
    const std::optional<GlyphCell>& cell = mapping.CellOf(byte);
    // An unmapped byte does not move the pen, so it leaves no gap; a space needs a cell in the map
    // to take up room.
    if (!cell) continue;
    Rect rect;
    rect.AddPoint(sx, sy);
    rect.OffsetBy(penX, penY);
    box.AddRect(rect);
    quads.push_back({rect, *cell});
    penX += dx;
    penY += dy;
  }
  // The shift waits until box covers the whole line, because the anchor is a fraction of its
  // extent. For a box from 0 to 3, anchor 0.5 and offset 0.5, the shift is 0.5 - 1.5 = -1, and the
  // line is centred on 0.5.
  const double shiftX = ox - ((box.x2 - box.x1) * ax - box.x1);
  const double shiftY = oy - ((box.y2 - box.y1) * ay - box.y1);
  for (GlyphQuad& quad : quads) quad.rect.OffsetBy(shiftX, shiftY);
  return quads;
}

void AppendGlyphQuad(GlyphMesh& mesh, const GlyphQuad& quad, const GlyphMapping& mapping) {
  // Four vertices a quad: quad q uses indices 4q to 4q + 3, which fit 16 bits up to q = 16383.
  const auto base = static_cast<std::uint16_t>(mesh.positions.size() / 4);
  const Rect& r = quad.rect;
  const double xs[4] = {r.x1, r.x1, r.x2, r.x2}, ys[4] = {r.y1, r.y2, r.y1, r.y2};
  // Column 1 of 4 covers u from 0.25 to 0.5; v grows with the row in the same way.
  const double u0 = static_cast<double>(quad.cell.col) / mapping.cols;
  const double u1 = static_cast<double>(quad.cell.col + 1) / mapping.cols;
  const double v0 = static_cast<double>(quad.cell.row) / mapping.rows;
  const double v1 = static_cast<double>(quad.cell.row + 1) / mapping.rows;
  const double us[4] = {u0, u0, u1, u1}, vs[4] = {v0, v1, v0, v1};
  static const std::uint16_t kZero = Half(0), kOne = Half(1);
  for (int i = 0; i < 4; ++i) {
    mesh.positions.insert(mesh.positions.end(), {Half(xs[i]), Half(ys[i]), kZero, kOne});
    mesh.coords.insert(mesh.coords.end(), {Half(us[i]), Half(vs[i])});
  }
  // Corners run top left, bottom left, top right, bottom right when y grows downwards. The two
  // triangles share the edge 1-2 and have the same winding.
  const std::uint16_t order[6] = {0, 1, 2, 2, 1, 3};
  for (std::uint16_t o : order) mesh.indices.push_back(static_cast<std::uint16_t>(base + o));
}

bool BuildGlyphMesh(const std::vector<std::string>& lines, const std::vector<GlyphLayoutItem>& items,
                    const GlyphMapping& mapping, maths::vector2 view, GlyphMesh& mesh, std::string& error,
                    bool& cut) {
  mesh.Clear();
  cut = false;
  // Lines without an item, and items without a line, are left out.
  const size_t count = std::min(lines.size(), items.size());
  size_t bytes = 0;
  for (size_t i = 0; i < count; ++i) bytes += lines[i].size();
  bytes = std::min(bytes, kMaxGlyphQuads);
  // A quad takes 4 x 4 position halves, 4 x 2 coordinate halves and 6 indices. The byte count is
  // an upper bound, as unmapped bytes give no quad.
  mesh.positions.reserve(bytes * 16);
  mesh.coords.reserve(bytes * 8);
  mesh.indices.reserve(bytes * 6);
  for (size_t i = 0; i < count && !cut; ++i) {
    std::optional<std::vector<GlyphQuad>> quads = LayOutGlyphLine(lines[i], items[i], mapping, view, error);
    if (!quads) return false;
    for (const GlyphQuad& quad : *quads) {
      // Tested before appending, so a text of exactly kMaxGlyphQuads quads is not reported as cut.
      // After a cut the outer loop stops too, and expressions of later lines are not evaluated.
      if (mesh.Quads() == kMaxGlyphQuads) {
        cut = true;
        break;
      }
      AppendGlyphQuad(mesh, quad, mapping);
    }
  }
  return true;
}

// Widens exactly, but the rounding done by Half remains.
float HalfToFloat(std::uint16_t half) {
  return glm::unpackHalf1x16(half);
}

}  // namespace glimmora::posteffect
