// The glyph layout without a GPU: the coordinate expressions, the rectangles, the character map,
// the line layout, the mesh's vertices and indices, and when the content is built again.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/corelib/log.h"
#include "posteffect/glyph/coordinate_expression.h"
#include "posteffect/glyph/glyph_content.h"
#include "posteffect/glyph/glyph_layout.h"
#include "posteffect/glyph/rect.h"
#include "value/table.h"

namespace glimmora::posteffect {
namespace {

using value::Value;

// The sides differ so that a mix-up of the axes changes the result: a pixel is 1/720 of the width
// but 1/1280 of the height.
const maths::vector2 kPortrait(720, 1280);

// Half floats hold about three decimal places.
constexpr double kHalf = 1e-3;

// With the default anchor and offset the line's top left corner sits on that of the view, so a
// test names only what it varies.
GlyphLayoutItem Item(std::array<std::string, 2> size, std::array<std::string, 2> spacing,
                     std::array<std::string, 2> anchor = {"0", "0"},
                     std::array<std::string, 2> offset = {"0", "0"}) {
  return {size, spacing, anchor, offset};
}

// Decodes a mapping given as a table, whereas the GlyphContent tests pass JSON text. A failed
// decode is reported without stopping the test, and an empty mapping is returned in its place.
GlyphMapping Letters(int rows, int cols, std::string_view map) {
  std::string error;
  Value table = Value(value::Table::Make());
  table.asTable()->rawset("row", value::Int(rows));
  table.asTable()->rawset("col", value::Int(cols));
  table.asTable()->rawset("map", Value(std::string(map)));
  std::optional<GlyphMapping> mapping = DecodeGlyphMapping(table, error);
  EXPECT_TRUE(mapping) << error;
  return mapping.value_or(GlyphMapping{});
}

// Vertex i of the mesh: x, y, u, v.
std::array<double, 4> Vertex(const GlyphMesh& mesh, size_t i) {
  // A position takes four half floats (x, y, z, w) and a texture coordinate two, hence the
  // different strides. Quad q owns vertices 4q to 4q + 3, in the order top left, bottom left, top
  // right, bottom right.
  return {HalfToFloat(mesh.positions[i * 4]), HalfToFloat(mesh.positions[i * 4 + 1]),
          HalfToFloat(mesh.coords[i * 2]), HalfToFloat(mesh.coords[i * 2 + 1])};
}

TEST(CoordinateExpression, EvaluatesExactlyItsGrammarOnEachAxis) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* text;
    double x, y;  // on a 720 x 1280 view
  };
  // Values are fractions of the view along the axis asked for, so width is 1 on x but 720 / 1280 =
  // 0.5625 on y, where 2*(width-1) gives -0.875. Equal operators group from the left: 1 - 2 - 3 is
  // -4, not 2, and 8 / 2 / 2 is 2, not 8. Division by zero is still a value, infinity.
  const Case cases[] = {
      {"2*(width-1)", 0, 2 * (720.0 / 1280 - 1)},
      {"-pixel*3e1", -30.0 / 720, -30.0 / 1280},
      {"1/0", inf, inf},
      {"32*pixel", 32.0 / 720, 32.0 / 1280},
      {"height", 1280.0 / 720, 1},
      {"width", 1, 720.0 / 1280},
      {" 0.5 ", 0.5, 0.5},
      {"1 - 2 - 3", -4, -4},
      {"8 / 2 / 2", 2, 2},
      {"2 + 3 * 4", 14, 14},
      {"--1", 1, 1},
      {"-(1 + 1) * -2", 4, 4},
      {"1.5e+2", 150, 150},
      {"2.", 2, 2},
      {"1E-1", 0.1, 0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<double> x = EvaluateCoordinate(c.text, AxisUnits::X(kPortrait));
    const std::optional<double> y = EvaluateCoordinate(c.text, AxisUnits::Y(kPortrait));
    // Both must hold a value before they are dereferenced below.
    ASSERT_TRUE(x && y);
    EXPECT_DOUBLE_EQ(*x, c.x);
    EXPECT_DOUBLE_EQ(*y, c.y);
  }
  // NaN equals nothing, itself included, so this case cannot stand in the table above.
  EXPECT_TRUE(std::isnan(*EvaluateCoordinate("0/0", AxisUnits::X(kPortrait))));
}

TEST(CoordinateExpression, AnythingElseYieldsNoValue) {
  // Both long texts are built from forms that are accepted when short, such as --1 and (1 + 1).
  // They are refused for their depth, so the evaluator must keep a limit on nesting.
  std::string deep(10000, '(');
  deep += "1" + std::string(10000, ')');
  const std::string negations = std::string(10000, '-') + "1";
  for (const std::string& text : {std::string("os.exit()"),
                                  std::string("width;x"),
                                  std::string(""),
                                  std::string("   "),
                                  std::string("1e"),
                                  std::string("(1"),
                                  std::string("1)"),
                                  std::string("widthx"),
                                  std::string("Width"),
                                  std::string(".5"),
                                  std::string("1 2"),
                                  std::string("2**3"),
                                  std::string("+1"),
                                  std::string("math.huge"),
                                  std::string("0x10"),
                                  std::string("1,5"),
                                  std::string("pixel("),
                                  std::string("\"1\""),
                                  deep,
                                  negations}) {
    EXPECT_FALSE(EvaluateCoordinate(text, AxisUnits::X(kPortrait))) << text.substr(0, 20);
  }
}

TEST(GlyphRect, GrowsToItsPointsFromTheOriginAndMoves) {
  // A new rectangle is the single point (0, 0), and that point stays inside it. Adding (0.5,
  // -0.25) therefore leaves x1 and y2 at 0.
  Rect rect;
  rect.AddPoint(0.5, -0.25);
  EXPECT_EQ(rect.x1, 0);
  EXPECT_EQ(rect.y1, -0.25);
  EXPECT_EQ(rect.x2, 0.5);
  EXPECT_EQ(rect.y2, 0);
  Rect other;
  other.AddPoint(1, 1);
  other.OffsetBy(-2, 3);
  EXPECT_EQ(other.x1, -2);
  EXPECT_EQ(other.y2, 4);
  // The moved rectangle spans x -2 to -1 and y 3 to 4. The union takes the smaller x1 and y1 and
  // the larger x2 and y2, each side on its own: x2 stays 0.5 because -1 is less.
  rect.AddRect(other);
  EXPECT_EQ(rect.x1, -2);
  EXPECT_EQ(rect.y1, -0.25);
  EXPECT_EQ(rect.x2, 0.5);
  EXPECT_EQ(rect.y2, 4);
}

TEST(GlyphMapping, NamesTheCellsOfTheFirstRowTimesColBytesTheLaterOneWinning) {
  // Two rows of three make six cells, filled row by row: D is byte 3, so row 3 / 3 = 1 and column
  // 0. The second A is byte 5, row 1 and column 2, and replaces the first. X, Y and Z are bytes 6
  // to 8 and name nothing.
  const GlyphMapping mapping = Letters(2, 3, "ABCDEAXYZ");
  EXPECT_EQ(mapping.CellOf('D')->row, 1);
  EXPECT_EQ(mapping.CellOf('D')->col, 0);
  EXPECT_EQ(mapping.CellOf('A')->row, 1) << "named again in cell 5";
  EXPECT_EQ(mapping.CellOf('A')->col, 2);
  EXPECT_FALSE(mapping.CellOf('X')) << "beyond the six cells";

  GlyphMesh mesh;
  // The rectangle is left empty because only the texture coordinates matter here. D's cell spans u
  // 0 to 1/3 and v 0.5 to 1, read from the top left vertex 0 and the bottom right vertex 3.
  AppendGlyphQuad(mesh, {Rect{}, *mapping.CellOf('D')}, mapping);
  EXPECT_NEAR(Vertex(mesh, 0)[2], 0, kHalf);
  EXPECT_NEAR(Vertex(mesh, 0)[3], 0.5, kHalf);
  EXPECT_NEAR(Vertex(mesh, 3)[2], 1.0 / 3, kHalf);
  EXPECT_NEAR(Vertex(mesh, 3)[3], 1, kHalf);

  std::string error;
  // The refused mappings are a row count of zero, a missing col, a fractional col, a map that is
  // not text, and an array in place of an object. Each gets a fresh content and log, so no earlier
  // error can satisfy the check.
  for (const char* text : {R"({"row":0,"col":3,"map":"A"})", R"({"row":2,"map":"A"})",
                           R"({"row":2,"col":1.5,"map":"A"})", R"({"row":2,"col":2,"map":5})", R"([1])"}) {
    GlyphContent content;
    corelib::LogCapture log;
    content.Update(Value(std::string(text)), Value(), Value(), kPortrait);
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "mapping")) << text;
  }
}

TEST(GlyphLayout, TheDefaultsGiveOneQuadOverTheWholeView) {
  GlyphContent content;
  ASSERT_TRUE(content.Update(
      Value(R"({"row":1,"col":1,"map":" "})"),
      Value(R"([{"size":["1.0","1.0"],"spacing":["1.0","0"],"anchor":["0","0"],"offset":["0","0"]}])"),
      Value(" "), kPortrait));
  const GlyphMesh& mesh = content.Mesh();
  ASSERT_EQ(mesh.Quads(), 1u);
  // The texture coordinates equal the positions because the only cell fills the atlas and the only
  // quad fills the view.
  const std::array<double, 4> expected[] = {{0, 0, 0, 0}, {0, 1, 0, 1}, {1, 0, 1, 0}, {1, 1, 1, 1}};
  for (size_t i = 0; i < 4; ++i)
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(Vertex(mesh, i)[k], expected[i][k], kHalf) << i << " " << k;
  EXPECT_EQ(mesh.positions[2], 0) << "z 0";
  // The tolerance can be zero because a half float holds 1 exactly.
  EXPECT_NEAR(HalfToFloat(mesh.positions[3]), 1, 0) << "w 1";
  // The two triangles share the edge between vertices 1 and 2, bottom left to top right, and
  // together cover the quad.
  EXPECT_EQ(mesh.indices, (std::vector<std::uint16_t>{0, 1, 2, 2, 1, 3}));
}

TEST(GlyphLayout, CellsOfThirtyTwoPixelsCentredOnTheView) {
  const GlyphMapping mapping = Letters(1, 4, "ABCD");
  std::string error;
  const auto quads = LayOutGlyphLine(
      "AB CD", Item({"32*pixel", "32*pixel"}, {"32*pixel", "0"}, {"0.5", "0.5"}, {"0.5", "0.5"}), mapping,
      kPortrait, error);
  ASSERT_TRUE(quads) << error;
  ASSERT_EQ(quads->size(), 4u) << "the space is not in the map";
  for (const GlyphQuad& quad : *quads) {
    // Sizes are fractions of the view, so multiplying by 720 or 1280 gives pixels back. The
    // tolerance is much tighter than kHalf because these rectangles have not been packed into half
    // floats yet.
    EXPECT_NEAR((quad.rect.x2 - quad.rect.x1) * 720, 32, 1e-9);
    EXPECT_NEAR((quad.rect.y2 - quad.rect.y1) * 1280, 32, 1e-9);
  }
  // The unmapped space leaves no gap: four cells side by side, 128 pixels centred on the view.
  for (size_t i = 1; i < quads->size(); ++i) EXPECT_NEAR((*quads)[i].rect.x1, (*quads)[i - 1].rect.x2, 1e-12);
  EXPECT_NEAR(((*quads)[0].rect.x1 + (*quads)[3].rect.x2) / 2, 0.5, 1e-12);
  // Four cells make 128 pixels, so the line starts 64 to the left of the centre at 360, on pixel
  // 296.
  EXPECT_NEAR((*quads)[0].rect.x1 * 720, 360 - 64, 1e-9);
  EXPECT_NEAR(((*quads)[0].rect.y1 + (*quads)[0].rect.y2) / 2, 0.5, 1e-12);
}

TEST(GlyphLayout, AnchorsPutThatPointOfTheLineBoxOnTheOffset) {
  const GlyphMapping mapping = Letters(1, 2, "AB");
  // The top left corner is the offset minus the anchor times the line box. Two cells of 0.1 make a
  // box of 0.2 x 0.1, so with offset (0.2, 0.3) the anchor (1, 1) gives (0, 0.2) and (0.5, 0.5)
  // gives (0.1, 0.25).
  const std::pair<std::array<std::string, 2>, std::array<double, 2>> cases[] = {
      {{"0", "0"}, {0.2, 0.3}},
      {{"1", "1"}, {0.2 - 0.2, 0.3 - 0.1}},
      {{"0.5", "0.5"}, {0.2 - 0.1, 0.3 - 0.05}}};
  for (const auto& [anchor, topLeft] : cases) {
    std::string error;
    const auto quads = LayOutGlyphLine("AB", Item({"0.1", "0.1"}, {"0.1", "0"}, anchor, {"0.2", "0.3"}),
                                       mapping, kPortrait, error);
    ASSERT_TRUE(quads) << error;
    EXPECT_NEAR((*quads)[0].rect.x1, topLeft[0], 1e-12) << anchor[0];
    EXPECT_NEAR((*quads)[0].rect.y1, topLeft[1], 1e-12) << anchor[0];
  }
}

TEST(GlyphLayout, EachLineTakesItsOwnItemAndLinesWithoutOneAreNotDrawn) {
  // Empty lines are dropped, both the one in the middle and the one after the last newline. They
  // use up no item, so B pairs with the second.
  const std::vector<std::string> lines = SplitGlyphLines("A\n\nB\nAB\n");
  EXPECT_EQ(lines, (std::vector<std::string>{"A", "B", "AB"}));
  const GlyphMapping mapping = Letters(1, 2, "AB");
  const std::vector<GlyphLayoutItem> items = {Item({"0.1", "0.1"}, {"0.1", "0"}, {"0", "0"}, {"0", "0"}),
                                              Item({"0.2", "0.2"}, {"0.2", "0"}, {"0", "0"}, {"0.5", "0.5"})};
  std::string error;
  bool cut = false;
  GlyphMesh built;
  // A mesh that is reused must not keep its old indices, or they would be drawn ahead of the new
  // ones.
  built.indices = {7, 7, 7};  // emptied first
  ASSERT_TRUE(BuildGlyphMesh(lines, items, mapping, kPortrait, built, error, cut)) << error;
  const GlyphMesh* mesh = &built;
  ASSERT_EQ(mesh->Quads(), 2u) << "the third line has no item";
  // Vertex 3 is the bottom right of A, at 0.1. Vertices 4 and 7 are the top left and bottom right
  // of B, which starts at 0.5 and is 0.2 wide, so it ends at 0.7.
  EXPECT_NEAR(Vertex(*mesh, 3)[0], 0.1, kHalf);
  EXPECT_NEAR(Vertex(*mesh, 4)[0], 0.5, kHalf) << "B at its own item's offset";
  EXPECT_NEAR(Vertex(*mesh, 7)[0], 0.7, kHalf);
  EXPECT_NEAR(Vertex(*mesh, 4)[2], 0.5, kHalf) << "B's cell";
  // The second line's quad continues the numbering: every line drawn once, from its own vertices.
  EXPECT_EQ(mesh->indices, (std::vector<std::uint16_t>{0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7}));
  EXPECT_FALSE(cut);
}

TEST(GlyphContent, BuildsAgainOnlyWhenATextOrTheViewChanges) {
  const Value mapping(R"({"row":1,"col":2,"map":"AB"})");
  const Value setting(
      R"([{"size":["0.1","0.1"],"spacing":["0.1","0"],"anchor":["0","0"],"offset":["0","0"]}])");
  GlyphContent content;
  // Update returns true when it has built the mesh, and false when it left the mesh as it was.
  EXPECT_TRUE(content.Update(mapping, setting, Value("AB"), kPortrait));
  EXPECT_FALSE(content.Update(mapping, setting, Value("AB"), kPortrait)) << "the same texts";
  // The comparison is by content: fresh values that hold the same characters do not cause a build.
  EXPECT_FALSE(
      content.Update(Value(R"({"row":1,"col":2,"map":"AB"})"), setting, Value(std::string("AB")), kPortrait))
      << "equal texts in new values";
  EXPECT_TRUE(content.Update(mapping, setting, Value("BA"), kPortrait));
  // Only the order of the keys differs, which is enough to build again: it is the text that is
  // compared, not the layout decoded from it.
  EXPECT_TRUE(content.Update(
      mapping,
      Value(R"([{"spacing":["0.1","0"],"size":["0.1","0.1"],"anchor":["0","0"],"offset":["0","0"]}])"),
      Value("BA"), kPortrait))
      << "another text of the same layout";
  content.Invalidate();
  EXPECT_TRUE(content.Update(mapping, setting, Value("BA"), kPortrait)) << "a new view size";
  EXPECT_EQ(content.Mesh().Quads(), 2u);
}

TEST(GlyphContent, FaultsAreLoggedOnceAndKeepWhatWasThere) {
  const Value mapping(R"({"row":1,"col":2,"map":"AB"})");
  const Value setting(
      R"([{"size":["0.1","0.1"],"spacing":["0.1","0"],"anchor":["0","0"],"offset":["0","0"]}])");
  GlyphContent content;
  ASSERT_TRUE(content.Update(mapping, setting, Value("AB"), kPortrait));
  // This is a copy, so later updates of the content cannot change what the mesh is compared with.
  const std::vector<std::uint16_t> positions = content.Mesh().positions;
  // The settings fail at different stages: not JSON, no offset, a size with one entry, and two
  // expressions outside the coordinate grammar. The one with os.exit() needs the j delimiter,
  // because its )" would end a plain raw string early.
  const char* broken[] = {
      "not json",
      R"([{"size":["0.1","0.1"],"spacing":["0.1","0"],"anchor":["0","0"]}])",
      R"([{"size":["0.1"],"spacing":["0.1","0"],"anchor":["0","0"],"offset":["0","0"]}])",
      R"j([{"size":["os.exit()","0.1"],"spacing":["0.1","0"],"anchor":["0","0"],"offset":["0","0"]}])j",
      R"([{"size":["width;x","0.1"],"spacing":["0.1","0"],"anchor":["0","0"],"offset":["0","0"]}])",
  };
  for (const char* text : broken) {
    SCOPED_TRACE(text);
    corelib::LogCapture log;
    EXPECT_FALSE(content.Update(mapping, Value(std::string(text)), Value("AB"), kPortrait));
    // The second call repeats the same broken text and must stay silent, so a setting that fails
    // is remembered as seen and is not reported on every update.
    EXPECT_FALSE(content.Update(mapping, Value(std::string(text)), Value("AB"), kPortrait));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(content.Mesh().positions, positions);
  }
  // A mapping that does not decode keeps the map: the text still finds its letters.
  ASSERT_TRUE(content.Update(mapping, setting, Value("AB"), kPortrait)) << "the good layout again";
  corelib::LogCapture log;
  EXPECT_FALSE(content.Update(Value("{"), setting, Value("AB"), kPortrait));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "mapping"));
  // A new text is laid out even while the mapping is broken, using the last map that decoded. Both
  // letters are found in it, hence two quads.
  EXPECT_TRUE(content.Update(Value("{"), setting, Value("BA"), kPortrait));
  EXPECT_EQ(content.Mesh().Quads(), 2u);
}

TEST(GlyphContent, TextBeyondWhatSixteenBitIndicesAddressIsCutThere) {
  const Value mapping(R"({"row":1,"col":1,"map":"A"})");
  // With zero spacing the cells pile up on one spot, which does no harm here because only the
  // number of quads and their indices are checked.
  const Value setting(
      R"([{"size":["pixel","pixel"],"spacing":["0","0"],"anchor":["0","0"],"offset":["0","0"]}])");
  GlyphContent content;
  corelib::LogCapture log;
  // Cutting the text is no failure: the update still returns true and keeps the quads that fit.
  ASSERT_TRUE(content.Update(mapping, setting, Value(std::string(kMaxGlyphQuads + 10, 'A')), kPortrait));
  EXPECT_EQ(content.Mesh().Quads(), kMaxGlyphQuads);
  // Each quad takes four vertices, so the 65536 values of a 16-bit index serve 16384 quads. The
  // last one uses vertices 65532 to 65535.
  EXPECT_EQ(content.Mesh().indices.back(), 65535);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "cut"));
  // Without this the error from the longer text would still be in the log and the last check would
  // fail.
  log.Clear();
  ASSERT_TRUE(content.Update(mapping, setting, Value(std::string(kMaxGlyphQuads, 'A')), kPortrait));
  EXPECT_FALSE(log.Contains("cut")) << "exactly as many as fit";
}

}  // namespace
}  // namespace glimmora::posteffect
