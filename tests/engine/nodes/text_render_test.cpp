// RenderText of the engine's text and SDF text nodes: the glyph quads laid out from glyph records,
// and whole nodes made by the scene's factories over a real font.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/layer/tamrixcore_names.h"
#include "engine/layer/tamrixengine.h"
#include "engine/nodes/text_render.h"
#include "engine/scene/scene_extension.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/text/font_face.h"
#include "platform/text/sdf_atlas.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"

namespace glimmora::engine {
namespace {

using tamrixcore::SDFGlyph;
using tamrixcore::TextGlyph;

TextGlyph Glyph(float w, float h, float beginY = 0.0f, bool blank = false) {
  return TextGlyph{{w, h}, {0.0f, beginY}, {0.0f, 0.0f, 1.0f, 1.0f}, blank};
}

// The position of a vertex (from 0).
maths::vector2 Position(const GlyphMesh& mesh, std::size_t vertex) {
  const auto* a = mesh.Vertices()->Find(ATTRIBUTE_POSITION);
  return {a->data[vertex * 2], a->data[vertex * 2 + 1]};
}
maths::vector2 Coordinate(const GlyphMesh& mesh, std::size_t vertex) {
  const auto* a = mesh.Vertices()->Find(ATTRIBUTE_COORDNATE0);
  return {a->data[vertex * 2], a->data[vertex * 2 + 1]};
}

TEST(TextRender, BoxesStartAtTheCentredPenAndSpacingIsLeftOutOfTheCentring) {
  std::optional<GlyphMesh> mesh = BuildTextNodeMesh({Glyph(10, 20), Glyph(20, 20)}, 50.0f);
  ASSERT_TRUE(mesh);
  ASSERT_EQ(mesh->QuadCount(), 2u);
  EXPECT_FLOAT_EQ(Position(*mesh, 1).x, -15.0f) << "left-bottom of the first box";
  EXPECT_FLOAT_EQ(Position(*mesh, 5).x, 0.0f) << "-15 + 10 + 5";
  EXPECT_FLOAT_EQ(Position(*mesh, 7).x, 20.0f);
}

TEST(TextRender, TheBaselineLiesAtMinusHalfTheSizeAndBoxesSpanFromTheirBearing) {
  std::optional<GlyphMesh> mesh = BuildTextNodeMesh({Glyph(10, 40, 30)}, 50.0f);
  ASSERT_TRUE(mesh);
  EXPECT_FLOAT_EQ(Position(*mesh, 1).y, -35.0f) << "-25 - (40 - 30)";
  EXPECT_FLOAT_EQ(Position(*mesh, 0).y, 5.0f);
}

TEST(TextRender, AFirstGlyphWiderThanTheLineBuildsNothing) {
  EXPECT_FALSE(BuildTextNodeMesh({Glyph(100001, 10), Glyph(5, 10)}, 50.0f));
  EXPECT_TRUE(BuildTextNodeMesh({Glyph(100000, 10)}, 50.0f)) << "exactly the limit is kept";
}

TEST(TextRender, BlanksMoveThePenWithoutAQuadAndIndicesCountDrawnQuads) {
  std::optional<GlyphMesh> mesh =
      BuildTextNodeMesh({Glyph(10, 10), Glyph(6, 10, 0, true), Glyph(10, 10)}, 10.0f);
  ASSERT_TRUE(mesh);
  ASSERT_EQ(mesh->QuadCount(), 2u);
  EXPECT_EQ(mesh->Vertices()->GetVertexCount(), 8u);
  // width 26: first box at -13, the blank moves by 6 + 5, the next starts at -13 + 15 + 11 = 13.
  EXPECT_FLOAT_EQ(Position(*mesh, 5).x, 13.0f);
  const std::vector<std::int64_t> expected{0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7};
  ASSERT_EQ(mesh->Indices()->GetIndicesCount(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(static_cast<std::int64_t>(mesh->Indices()->Indices()[i]), expected[i]) << i;
}

TEST(TextRender, SDFLinesRunFromTheOriginWithAtlasCoordinatesOver512) {
  const GlyphMesh mesh = BuildSDFTextNodeMesh({{256, 128, 32, 64}, {0, 0, 20, 10}, {0, 0, 30, 10}}, false);
  ASSERT_EQ(mesh.QuadCount(), 3u);
  EXPECT_FLOAT_EQ(Position(mesh, 1).x, 0.0f);
  EXPECT_FLOAT_EQ(Position(mesh, 11).x, 82.0f);
  EXPECT_EQ(Coordinate(mesh, 0), maths::vector2(0.5f, 0.25f)) << "left-top";
  EXPECT_EQ(Coordinate(mesh, 3), maths::vector2(0.5625f, 0.375f)) << "right-bottom";
  const GlyphMesh line = BuildSDFTextNodeMesh({{0, 0, 10, 8}, {0, 0, 20, 8}, {0, 0, 30, 8}}, false);
  EXPECT_FLOAT_EQ(Position(line, 11).x, 60.0f) << "widths 10, 20 and 30 span 0 to 60";
}

TEST(TextRender, ItalicShiftsOnlyTheTopVerticesByHeightTimesTan30) {
  corelib::LogCapture log;
  const GlyphMesh mesh = BuildSDFTextNodeMesh({{0, 0, 10, 30}}, true);
  EXPECT_NEAR(Position(mesh, 0).x, 17.32f, 0.01f);
  EXPECT_NEAR(Position(mesh, 2).x, 27.32f, 0.01f);
  EXPECT_FLOAT_EQ(Position(mesh, 1).x, 0.0f);
  EXPECT_FLOAT_EQ(Position(mesh, 3).x, 10.0f);
  EXPECT_EQ(log.Count("italic offset"), 1u);
}

TEST(TextRender, AMeshRefusesQuadsThat16BitIndicesCannotAddress) {
  corelib::LogCapture log;
  std::vector<SDFGlyph> glyphs(kMaxGlyphQuads + 3, SDFGlyph{0, 0, 1, 1});
  const GlyphMesh mesh = BuildSDFTextNodeMesh(glyphs, false);
  EXPECT_EQ(mesh.QuadCount(), kMaxGlyphQuads);
  EXPECT_EQ(log.Count("at most 16384"), 1u);
}

class TextNodes : public ::testing::Test {
 protected:
  void SetUp() override {
    tamrixengine();
    scene = runtime::Current().Get<Engine>().GetSceneManager().CreateScene("text");
  }
  ScenePtr scene;
  testing::TempDir folder;
};

TEST_F(TextNodes, TheFactoryLaysTheTextOutWithTheFontsGlyphsAndTexture) {
  auto node = std::dynamic_pointer_cast<TextNode>(CreateTextNode(scene, tamrixcore::DefaultFontFile()));
  ASSERT_TRUE(node);
  auto render = node->GetComponentAs<RenderComponent>(CT_RENDER);
  ASSERT_TRUE(render);
  EXPECT_EQ(render->GetVertexStream()->GetVertexCount(), 16u) << "four glyphs of \"Text\"";
  EXPECT_EQ(render->GetIndexStream()->GetIndicesCount(), 24u);
  auto texture = render
                     ->GetParameter(runtime::Current().Get<Engine>().GetMaterialSystem().NewParameterSlot(
                         UNIFORM, "TEXTURE_DIFFUSE"))
                     .asHandleOf<TextureEntity>();
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture, node->GetTextString()->GetTextureEntity());

  node->Text = "A B";
  RenderTextOf(node);
  EXPECT_EQ(render->GetVertexStream()->GetVertexCount(), 8u) << "the space adds no quad";
  node->Text = "";
  RenderTextOf(node);
  EXPECT_EQ(render->GetVertexStream()->GetVertexCount(), 0u);
}

TEST_F(TextNodes, AMissingFontIsRefusedWithALoggedError) {
  corelib::LogCapture log;
  auto node = std::dynamic_pointer_cast<TextNode>(CreateTextNode(scene, folder / "none.ttf"));
  ASSERT_TRUE(node) << "the node is made; its font is not";
  EXPECT_FALSE(node->isResourceReady());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "none.ttf"));
  EXPECT_FALSE(node->InsertText());
}

TEST_F(TextNodes, AnSDFNodeReadsItsGlyphTableFileAndLaysOutTheRecords) {
  auto face = text::FontFace::Open(tamrixcore::DefaultFontFile());
  ASSERT_TRUE(face);
  const text::SdfAtlas atlas = text::BuildSdfAtlas(*face, {'H', 'i'}, 32);
  const std::string table = folder / "font.fnt";
  { std::ofstream(table) << text::WriteGlyphTable(atlas); }
  auto node = std::dynamic_pointer_cast<SDFTextNode>(CreateSDFTextNode(scene, table, folder / "font.png"));
  ASSERT_TRUE(node);
  node->Text = "Hi";
  RenderTextOf(node);
  auto render = node->GetComponentAs<RenderComponent>(CT_RENDER);
  ASSERT_EQ(render->GetVertexStream()->GetVertexCount(), 8u);
  const auto* uv = render->GetVertexStream()->Find(ATTRIBUTE_COORDNATE0);
  EXPECT_FLOAT_EQ(uv->data[0], atlas.glyphs.at('H').x / 512.0f);
  EXPECT_FLOAT_EQ(uv->data[1], atlas.glyphs.at('H').y / 512.0f);
}

TEST_F(TextNodes, ABrokenGlyphTableIsRefusedWithALoggedError) {
  const std::string table = folder / "broken.fnt";
  { std::ofstream(table) << "not a table"; }
  corelib::LogCapture log;
  auto node = std::dynamic_pointer_cast<SDFTextNode>(CreateSDFTextNode(scene, table, ""));
  ASSERT_TRUE(node);
  EXPECT_FALSE(node->GetTextSet());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "broken.fnt"));
  auto render = node->GetComponentAs<RenderComponent>(CT_RENDER);
  EXPECT_EQ(render->GetVertexStream()->GetVertexCount(), 0u);
}

}  // namespace
}  // namespace glimmora::engine
