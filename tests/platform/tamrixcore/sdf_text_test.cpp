// The SDF text component and the SDF text system: the layout of lines and glyphs (from a glyph table
// whose sizes the tests know: "A" 100 x 50, "B" 60 x 40 layout units), the mesh handed to the node's
// render, colours, the members bundles store, the system's fonts and font index; and the camera's
// inverse view-projection.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/sdf_text_component.h"
#include "platform/tamrixcore/sdf_text_layout.h"
#include "platform/tamrixcore/sdf_text_system.h"
#include "platform/tamrixcore/transform_component.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "testing/temp_dir.h"
#include "value/class_table.h"

namespace glimmora::tamrixcore {
namespace {

// Checks the text component and its system on one text node whose font is a two-glyph table
// written to a temporary directory. Layout is tested directly on the glyph set that the system
// returns for that font, then through the component, which measures its text and fills the node's
// render with vertices. Later tests cover property access, emoji, font fallback and a camera on
// the same node. The destructor body removes the scene by id before the members, the font's
// directory among them, are destroyed.
class SDFText : public EngineTest {
 protected:
  SDFText() {
    // Only A and B have glyphs, so "?" and "C" can stand for characters the font lacks.
    font = dir.Write("table.fnt",
                     "char id=65 x=0 y=0 width=100 height=50\n"
                     "char id=66 x=100 y=0 width=60 height=40\n");
    scene = scenes.CreateScene("text");
    node = scene->CreateNode(CT_NODE);
    node->CreateComponent(CT_TRANSFORM);
    text = std::static_pointer_cast<SDFTextComponent>(node->CreateComponent(CT_SDF_COM));
    text->SetFontPath(font);
  }
  ~SDFText() override { scenes.DeleteSceneById(scene->GetStaticID()); }
  // The fixture itself adds no render and nothing here checks for null, so call this after
  // RenderText.
  std::vector<float> Positions() const {
    return node->GetComponentAs<RenderComponent>(CT_RENDER)
        ->GetVertexStream()
        ->Find(ATTRIBUTE_POSITION)
        ->data;
  }

  glimmora::testing::TempDir dir;
  std::string font;
  ScenePtr scene;
  NodePtr node;
  std::shared_ptr<SDFTextComponent> text;
  ISDFTextSystem& system = runtime::Current().Get<ISDFTextSystem>();
};

TEST_F(SDFText, LinesOfGlyphsWithSpacesCentredOnTheOrigin) {
  const std::shared_ptr<SDFTextSetEntity> set = system.TextSetFor(font);
  ASSERT_NE(set, nullptr);
  struct Case {
    const char* text;
    SDFTextStyle style;
    maths::vector2 size;
  };
  for (const Case& c : {Case{"AB", {}, {160, 50}}, Case{"AB", {10, 0, false}, {170, 50}},
                        Case{"A\nBB", {0, 10, false}, {120, 110}}, Case{"A A", {}, {212.5f, 50}},
                        Case{"A?", {}, {100, 50}}, Case{"", {}, {0, 0}}}) {
    const SDFTextLayout layout = LayOutSDFText(*set, c.text, c.style);
    EXPECT_EQ(layout.size, c.size) << c.text;
  }
  // Boxes hold left, bottom, right, top, with 100 layout units to 1. The block is 110 high, so it
  // runs from 0.55 to -0.55, and the first line ends at 0.55 - 0.5 = 0.05.
  const SDFTextLayout two = LayOutSDFText(*set, "A\nBB", {0, 10, true});
  ASSERT_EQ(two.glyphs.size(), 3u);
  const maths::vector4 topLine(-0.5f, 0.05f, 0.5f, 0.55f);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(two.glyphs[0].box[i], topLine[i], 1e-6) << "the top line, centred";
  EXPECT_FLOAT_EQ(two.glyphs[1].box.x, -0.6f) << "the second line, 120 wide, centred";
  EXPECT_FLOAT_EQ(two.glyphs[1].box.y, -0.55f) << "50 lower and 10 apart";
  EXPECT_FLOAT_EQ(two.glyphs[0].shear, 0.5f * 0.2f) << "italic tops lean by 0.2 of the height";
  // B's texels 100 to 160 across and 0 to 40 down, divided by 512; the table gives no texture size
  // of its own.
  EXPECT_EQ(two.glyphs[2].uv, maths::vector4(100 / 512.0f, 0, 160 / 512.0f, 40 / 512.0f));
}

TEST_F(SDFText, RenderTextHandsOneQuadPerGlyphToTheNodesRender) {
  text->Text = "AB";
  ASSERT_TRUE(text->RenderText());
  auto render = node->GetComponentAs<RenderComponent>(CT_RENDER);
  // An assertion, since the following lines dereference the render.
  ASSERT_NE(render, nullptr) << "made with the SDF material";
  EXPECT_EQ(render->MaterialEntities().size(), 1u);
  // Four vertices and six indices for each of the two glyphs.
  EXPECT_EQ(render->GetVertexStream()->GetVertexCount(), 8u);
  EXPECT_EQ(render->GetIndexStream()->Indices().size(), 12u);
  const std::vector<float> p = Positions();
  // AB is 160 wide and 50 high, so its left edge is at -0.8 and its top at 0.25.
  EXPECT_NEAR(p[0], -0.8f, 1e-3) << "left-top of A (stored as half floats)";
  EXPECT_NEAR(p[1], 0.25f, 1e-3);
  EXPECT_EQ(text->GetUnfixedRect(), maths::vector2(160, 50));
  // No second RenderText: the rect is measured from the current text, not from the mesh.
  text->Text = "A";
  EXPECT_EQ(text->GetUnfixedRect(), maths::vector2(100, 50)) << "the size follows the properties";
}

TEST_F(SDFText, ColoursAndTheGradientGoIntoTheVertices) {
  text->Text = "A";
  text->GradientTop = {1, 0, 0, 1};
  text->GradientBottom = {0, 0, 1, 1};
  text->RenderText();
  // Set after RenderText, so the colour has to reach vertices that already exist.
  text->SetColor({0, 1, 0, 1});
  // Returns a copy, so a later recolouring cannot alter a result already taken.
  auto colours = [&] {
    return node->GetComponentAs<RenderComponent>(CT_RENDER)->GetVertexStream()->Find(ATTRIBUTE_COLOR0)->data;
  };
  const std::vector<float> plain = colours();
  EXPECT_EQ(std::vector<float>(plain.begin(), plain.begin() + 4), (std::vector<float>{0, 1, 0, 1}));
  text->SetGradientColor();
  const std::vector<float> c = colours();
  EXPECT_EQ(std::vector<float>(c.begin(), c.begin() + 4), (std::vector<float>{1, 0, 0, 1})) << "top";
  // The second vertex of a quad is a bottom one, four floats after the first.
  EXPECT_EQ(std::vector<float>(c.begin() + 4, c.begin() + 8), (std::vector<float>{0, 0, 1, 1})) << "bottom";
}

TEST_F(SDFText, BundlesStoreTheTextsMembers) {
  value::ClassTable& members = runtime::Current().Get<value::ClassTable>();
  EXPECT_TRUE(members.Set(*text, "Text", value::Value("BA")));
  EXPECT_TRUE(members.Set(*text, "WordSpace", value::Num(4)));
  EXPECT_TRUE(members.Set(*text, "FixedRect", value::Value(maths::vector2(3, 4))));
  // A string is refused for a boolean member.
  EXPECT_FALSE(members.Set(*text, "Italic", value::Value("yes")));
  EXPECT_EQ(text->Text, "BA");
  EXPECT_EQ(text->WordSpace, 4.0f);
  EXPECT_EQ(members.Get(*text, "FixedRect"), value::Value(maths::vector2(3, 4)));
  EXPECT_EQ(members.Get(*text, "FontPath"), value::Value(font));
}

TEST_F(SDFText, EmojiAreListedNotDrawn) {
  // The literal is split because B is a hex digit and would otherwise be read as part of the
  // escape before it.
  text->Text =
      "A\xF0\x9F\x98\x80"
      "B\xE2\x9C\x8C";  // U+1F600, U+270C
  EXPECT_EQ(text->GetEmojiUnicodes(), (std::vector<std::uint32_t>{0x1F600, 0x270C}));
  // 100 + 60: the emoji take no width.
  EXPECT_EQ(text->GetUnfixedRect(), maths::vector2(160, 50));
}

TEST_F(SDFText, TheSystemFallsBackOnItsFontsAndNamesTheOneATextUses) {
  EXPECT_FALSE(system.GetFontIndex("A")) << "no system fonts";
  auto fonts = value::Table::Make();
  fonts->rawset(1, value::Value(dir / "missing.ttf"));
  fonts->rawset(2, value::Value(font));
  system.SetOSFonts(value::Value(fonts));
  EXPECT_EQ(system.OSFonts().size(), 2u);
  // The table counts from 1 but the index from 0, so the second font is 1; the missing file keeps
  // its place at 0.
  EXPECT_EQ(system.GetFontIndex("AB \xF0\x9F\x98\x80"), 1) << "emoji and blanks need no glyph";
  EXPECT_FALSE(system.GetFontIndex("C"));
  EXPECT_EQ(system.TextSetFor(dir / "other.ttf"), system.TextSetFor(font)) << "an unreadable font falls back";
  // Shows that fonts were loaded, so the zero after clearing means something.
  EXPECT_GT(system.LoadedFonts(), 0u);
  system.ClearFontResource();
  EXPECT_EQ(system.LoadedFonts(), 0u);
}

TEST_F(SDFText, TheInverseViewProjectionUndoesTheViewProjection) {
  auto camera = std::static_pointer_cast<CameraComponent>(node->CreateComponent(CT_CAMERA));
  camera->CreatePerspectiveProjection(50.0f, 1.5f, 0.1f, 50.0f);
  node->GetTransform()->SetLocalPosition({1, 2, 3});
  const maths::vector4 world(0.5f, -1.0f, -4.0f, 1.0f);
  maths::vector4 back = camera->GetUnViewProj() * (camera->GetViewProj() * world);
  // Dividing by w returns the point to w = 1 before its x, y and z are compared.
  back /= back.w;
  EXPECT_NEAR(glm::length(maths::vector3(back) - maths::vector3(world)), 0.0f, 1e-4);
  camera->ResizeView(640, 360);
  EXPECT_EQ(camera->GetCameraResolution(), maths::vector2(640, 360));
}

}  // namespace
}  // namespace glimmora::tamrixcore
