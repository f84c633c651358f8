// RenderText of the engine's text and SDF text nodes: the glyph quads laid out from glyph records,
// and whole nodes made by the scene's factories over a real font.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "bundle_loading/bundle_loader.h"
#include "core/bundle/bundle_system.h"
#include "engine/layer/class_extensions.h"
#include "engine/layer/tamrixcore_names.h"
#include "engine/layer/tamrixengine.h"
#include "engine/nodes/text_render.h"
#include "engine/scene/scene_extension.h"
#include "platform/corelib/log.h"
#include "platform/gpu/image.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/text/font_face.h"
#include "platform/text/sdf_atlas.h"
#include "runtime/runtime.h"
#include "testing/engine_scene.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora::engine {
namespace {

using tamrixcore::SDFGlyph;
using tamrixcore::TextGlyph;

// Lays lines of text out as glyph quads and compares positions, texture coordinates and lit pixels
// with values worked out by hand. The first tests hand glyph records straight to the two mesh
// builders, so they need neither a font nor a GPU. The next group makes whole nodes through the
// scene's factories and reads their vertex streams, and the last group draws such nodes and
// measures the picture. Text node lines are centred on the origin with spacing between the boxes,
// while SDF lines start at x = 0 with none.
TextGlyph Glyph(float w, float h, float beginY = 0.0f, bool blank = false) {
  return TextGlyph{{w, h}, {0.0f, beginY}, {0.0f, 0.0f, 1.0f, 1.0f}, blank};
}

// The position of a vertex (from 0).
maths::vector2 Position(const GlyphMesh& mesh, std::size_t vertex) {
  // Two floats a vertex, so vertex v starts at 2v. The tests count on four vertices a quad in the
  // order left-top, left-bottom, right-top, right-bottom: vertex 5 is the left-bottom of the
  // second box and 7 its right-bottom.
  const auto* a = mesh.Vertices()->Find(ATTRIBUTE_POSITION);
  return {a->data[vertex * 2], a->data[vertex * 2 + 1]};
}
maths::vector2 Coordinate(const GlyphMesh& mesh, std::size_t vertex) {
  const auto* a = mesh.Vertices()->Find(ATTRIBUTE_COORDNATE0);
  return {a->data[vertex * 2], a->data[vertex * 2 + 1]};
}

// Widths 10 + 20 = 30 put the pen at -15. The spacing of 5 is not part of the 30, so the line ends
// at -15 + 10 + 5 + 20 = 20 and not at 15.
TEST(TextRender, BoxesStartAtTheCentredPenAndSpacingIsLeftOutOfTheCentring) {
  std::optional<GlyphMesh> mesh = BuildTextNodeMesh({Glyph(10, 20), Glyph(20, 20)}, 50.0f);
  ASSERT_TRUE(mesh);
  ASSERT_EQ(mesh->QuadCount(), 2u);
  EXPECT_FLOAT_EQ(Position(*mesh, 1).x, -15.0f) << "left-bottom of the first box";
  EXPECT_FLOAT_EQ(Position(*mesh, 5).x, 0.0f) << "-15 + 10 + 5";
  EXPECT_FLOAT_EQ(Position(*mesh, 7).x, 20.0f);
}

// Size 50 puts the baseline at -25. With a bearing of 30 the top is at -25 + 30 = 5, and a box 40
// high ends at 5 - 40 = -35.
TEST(TextRender, TheBaselineLiesAtMinusHalfTheSizeAndBoxesSpanFromTheirBearing) {
  std::optional<GlyphMesh> mesh = BuildTextNodeMesh({Glyph(10, 40, 30)}, 50.0f);
  ASSERT_TRUE(mesh);
  EXPECT_FLOAT_EQ(Position(*mesh, 1).y, -35.0f) << "-25 - (40 - 30)";
  EXPECT_FLOAT_EQ(Position(*mesh, 0).y, 5.0f);
}

// A first glyph over the limit gives an empty optional, not a mesh without quads, and the narrow
// glyph after it does not save the line.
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
  // Each quad is two triangles, 0 1 2 and 2 1 3, moved on by four for the next quad. The third
  // glyph is the second one drawn, so it uses 4 to 7; numbering by glyph would give 8 to 11, past
  // the 8 vertices there are.
  const std::vector<std::int64_t> expected{0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7};
  // The lengths must agree before the loop, which reads the mesh's indices up to the expected
  // count.
  ASSERT_EQ(mesh->Indices()->GetIndicesCount(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(static_cast<std::int64_t>(mesh->Indices()->Indices()[i]), expected[i]) << i;
}

TEST(TextRender, SDFLinesRunFromTheOriginWithAtlasCoordinatesOver512) {
  // A record is x, y, width and height in the atlas. The left-top is 256 / 512 = 0.5 and 128 / 512
  // = 0.25; the right-bottom is (256 + 32) / 512 = 0.5625 and (128 + 64) / 512 = 0.375.
  const GlyphMesh mesh = BuildSDFTextNodeMesh({{256, 128, 32, 64}, {0, 0, 20, 10}, {0, 0, 30, 10}}, false);
  ASSERT_EQ(mesh.QuadCount(), 3u);
  EXPECT_FLOAT_EQ(Position(mesh, 1).x, 0.0f);
  // Vertex 11 is the right-bottom of the third quad: 32 + 20 + 30 = 82, with no spacing added and
  // no centring.
  EXPECT_FLOAT_EQ(Position(mesh, 11).x, 82.0f);
  EXPECT_EQ(Coordinate(mesh, 0), maths::vector2(0.5f, 0.25f)) << "left-top";
  EXPECT_EQ(Coordinate(mesh, 3), maths::vector2(0.5625f, 0.375f)) << "right-bottom";
  const GlyphMesh line = BuildSDFTextNodeMesh({{0, 0, 10, 8}, {0, 0, 20, 8}, {0, 0, 30, 8}}, false);
  EXPECT_FLOAT_EQ(Position(line, 11).x, 60.0f) << "widths 10, 20 and 30 span 0 to 60";
}

// tan 30 degrees is about 0.5774, and 30 x 0.5774 = 17.32. The left-top moves from 0 to 17.32 and
// the right-top from 10 to 27.32, while the bottom corners keep 0 and 10.
TEST(TextRender, ItalicShiftsOnlyTheTopVerticesByHeightTimesTan30) {
  corelib::LogCapture log;
  const GlyphMesh mesh = BuildSDFTextNodeMesh({{0, 0, 10, 30}}, true);
  EXPECT_NEAR(Position(mesh, 0).x, 17.32f, 0.01f);
  EXPECT_NEAR(Position(mesh, 2).x, 27.32f, 0.01f);
  EXPECT_FLOAT_EQ(Position(mesh, 1).x, 0.0f);
  EXPECT_FLOAT_EQ(Position(mesh, 3).x, 10.0f);
  EXPECT_EQ(log.Count("italic offset"), 1u);
}

// A quad takes four vertices, and 16384 x 4 = 65536 is exactly the number of values a 16-bit index
// has. The three glyphs beyond that are left out, the mesh keeps the rest, and one message is
// logged for all three.
TEST(TextRender, AMeshRefusesQuadsThat16BitIndicesCannotAddress) {
  corelib::LogCapture log;
  std::vector<SDFGlyph> glyphs(kMaxGlyphQuads + 3, SDFGlyph{0, 0, 1, 1});
  const GlyphMesh mesh = BuildSDFTextNodeMesh(glyphs, false);
  EXPECT_EQ(mesh.QuadCount(), kMaxGlyphQuads);
  EXPECT_EQ(log.Count("at most 16384"), 1u);
}

// Serves the tests that read streams and logs without drawing, so no GPU device is installed here.
class TextNodes : public ::testing::Test {
 protected:
  void SetUp() override {
    tamrixengine(runtime::Current());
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
  // The node comes from the factory with a text already laid out: 4 glyphs x 4 vertices = 16, and
  // 4 x 6 indices = 24.
  EXPECT_EQ(render->GetVertexStream()->GetVertexCount(), 16u) << "four glyphs of \"Text\"";
  EXPECT_EQ(render->GetIndexStream()->GetIndicesCount(), 24u);
  auto texture = render
                     ->GetParameter(runtime::Current().Get<Engine>().GetMaterialSystem().NewParameterSlot(
                         UNIFORM, "TEXTURE_DIFFUSE"))
                     .asHandleOf<TextureEntity>();
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture, node->GetTextString()->GetTextureEntity());

  // The new text is laid out by the RenderTextOf call after it. It refills the same render
  // component, so the pointer taken above still shows the result: two drawn letters x 4 = 8
  // vertices.
  node->Text = "A B";
  RenderTextOf(SceneNodeClasses(runtime::Current()), node);
  EXPECT_EQ(render->GetVertexStream()->GetVertexCount(), 8u) << "the space adds no quad";
  // An empty text has to empty the stream; otherwise the quads of the previous text would stay on
  // show.
  node->Text = "";
  RenderTextOf(SceneNodeClasses(runtime::Current()), node);
  EXPECT_EQ(render->GetVertexStream()->GetVertexCount(), 0u);
}

// A node coming back from the factory does not mean its font loaded. isResourceReady tells, and
// InsertText answers false as long as there is no font.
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
  // The braces around the output stream on the next line close it, and so flush it, before the
  // factory opens the table.
  const std::string table = folder / "font.fnt";
  { std::ofstream(table) << text::WriteGlyphTable(atlas); }
  // font.png is named but not written in this test: the layout works from the table alone.
  auto node = std::dynamic_pointer_cast<SDFTextNode>(CreateSDFTextNode(scene, table, folder / "font.png"));
  ASSERT_TRUE(node);
  node->Text = "Hi";
  RenderTextOf(SceneNodeClasses(runtime::Current()), node);
  auto render = node->GetComponentAs<RenderComponent>(CT_RENDER);
  ASSERT_EQ(render->GetVertexStream()->GetVertexCount(), 8u);
  const auto* uv = render->GetVertexStream()->Find(ATTRIBUTE_COORDNATE0);
  // The first vertex is the left-top of the "H", so its u and v are the corner of that letter's
  // atlas cell over 512.
  EXPECT_FLOAT_EQ(uv->data[0], atlas.glyphs.at('H').x / 512.0f);
  EXPECT_FLOAT_EQ(uv->data[1], atlas.glyphs.at('H').y / 512.0f);
}

// A table that cannot be read leaves the node without a text set, yet with a render component
// whose vertex stream exists and is empty.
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

namespace glimmora::engine {
namespace {

// The target in pixels. At one pixel per node unit the view spans x from -128 to 128 and y from
// -64 to 64.
constexpr int kTargetWidth = 256, kTargetHeight = 128;

// Text nodes made as scripts and bundles make them, drawn on the GPU: an orthographic camera of one
// pixel per node unit, centred on the node's origin, over a black target.
class TextNodesOnGpu : public ::testing::Test {
 protected:
  // The skip check stands first, so a skipped test leaves gpu empty, which TearDown takes as
  // having nothing to undo. The device is installed before the scene, target and camera are made,
  // so they are created with it in place.
  void SetUp() override {
    GLIMMORA_SKIP_WITHOUT_GPU(glimmora::testing::SharedDeviceIfAny(), "text drawn on the GPU");
    engine().Reset();
    gpu = gpu_engine::GpuRenderDevice::Install(glimmora::testing::SharedDevice());
    ASSERT_TRUE(engine().GetFramework().SetResolution({kTargetWidth, kTargetHeight}));
    tamrixengine(runtime::Current());
    scene = engine().GetSceneManager().CreateScene("text on the gpu");
    target = glimmora::testing::EngineTarget(kTargetWidth, kTargetHeight);
    camera = glimmora::testing::OrthoCamera(scene, "camera", 0, false, target);
    // A projection as wide and high as the target in node units gives the scale of one pixel per
    // unit that Lit counts on when it turns pixels into positions.
    camera->CreateOrthographiProjection(kTargetWidth, kTargetHeight, 0.1f, 10.0f);
    camera->SetClearColor(maths::Color(0.0f, 0.0f, 0.0f, 1.0f));
  }
  // The engine is reset while the device is still installed, so its scenes go before the device
  // they were drawn with. gpu is dropped last.
  void TearDown() override {
    if (!gpu) return;
    engine().Reset();
    gpu_engine::GpuRenderDevice::Uninstall();
    gpu.reset();
  }
  static Engine& engine() { return runtime::Current().Get<Engine>(); }

  // The drawn pixels brighter than the background, in node units (x right, y up, origin at the
  // target's centre, each pixel at its centre).
  std::vector<maths::vector2> Lit() {
    // Draws a frame on each call, so the pixels show the nodes as they are now.
    engine().GetFramework().Draw();
    std::optional<gpu::Image> image = glimmora::testing::SharedDevice().ReadPixels(gpu->TargetOf(*target));
    EXPECT_TRUE(image);
    std::vector<maths::vector2> lit;
    // A function that returns a value cannot use ASSERT, so a failed read is recorded above and
    // gives an empty list, which ExpectInside then turns down.
    if (!image) return lit;
    for (int row = 0; row < image->height; ++row)
      for (int x = 0; x < image->width; ++x) {
        // Four bytes a pixel, row after row: the pixel at x in a row starts at (row x width + x) x
        // 4.
        const std::uint8_t* p = &image->pixels[(static_cast<std::size_t>(row) * image->width + x) * 4];
        // All three colour channels must pass 96 of 255, which leaves out the black background and
        // faint glyph edges. Row 0 is the top: pixel 0 of row 0 becomes x = 0.5 - 128 = -127.5 and
        // y = 64 - 0.5 = 63.5.
        if (p[0] > 96 && p[1] > 96 && p[2] > 96)
          lit.push_back({x + 0.5f - kTargetWidth / 2.0f, kTargetHeight / 2.0f - (row + 0.5f)});
      }
    return lit;
  }

  // The line box of a text node by the layout rule: centred by the sum of the cell widths, each cell
  // further right by the word spacing, cells spanning their height down from baseline + begin.y.
  struct Box {
    // The order of the edges matters, as boxes are filled by position: the SDF test passes {0,
    // width, 0, height}.
    float left, right, bottom, top;
  };
  // Works the box out from the glyph records, apart from the mesh builder. Widths 10 and 20 with a
  // spacing of 5 give left -15 and right 15 + 5 = 20, as in the first mesh test. At least one
  // glyph is needed, since size() - 1 is unsigned.
  static Box LineBox(const std::vector<tamrixcore::TextGlyph>& glyphs, float sizeY) {
    // top and bottom start far outside the range of glyph sizes, so the first glyph replaces both.
    float width = 0.0f, top = -1e9f, bottom = 1e9f;
    for (const auto& g : glyphs) width += g.size.x;
    const float baseline = -sizeY / 2.0f;
    for (const auto& g : glyphs) {
      top = std::max(top, baseline + g.begin.y);
      bottom = std::min(bottom, baseline + g.begin.y - g.size.y);
    }
    const float spacing = kTextWordSpacing * static_cast<float>(glyphs.size() - 1);
    return {-width / 2.0f, width / 2.0f + spacing, bottom, top};
  }
  static void ExpectInside(const std::vector<maths::vector2>& lit, const Box& box, const std::string& what) {
    // Without a least number of lit pixels an empty picture would pass, as none of its pixels lies
    // outside the box.
    ASSERT_GT(lit.size(), 30u) << what << ": the glyphs show";
    // Strays are counted first, so a misplaced line gives one failure and not one for each pixel.
    // One unit of slack on each side covers pixels that straddle an edge of the box.
    std::size_t outside = 0;
    for (const maths::vector2& p : lit)
      if (p.x < box.left - 1 || p.x > box.right + 1 || p.y < box.bottom - 1 || p.y > box.top + 1) ++outside;
    EXPECT_EQ(outside, 0u) << what << ": every lit pixel lies in the line box";
  }

  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu;
  ScenePtr scene;
  tamrixcore::RenderTargetPtr target;
  tamrixcore::CameraPtr camera;
  glimmora::testing::TempDir folder;
};

TEST_F(TextNodesOnGpu, AScriptsTextNodeDrawsItsLineAndRenderTextRedrawsItByName) {
  // The scene's factory by name, as a script calls it.
  const value::Values made =
      CallOperation(value::Value(scene), "CreateTextNode", {value::Value(tamrixcore::DefaultFontFile())});
  auto node = std::dynamic_pointer_cast<TextNode>(value::Arg(made, 0).asHandle());
  ASSERT_TRUE(node);
  auto render = node->GetComponentAs<RenderComponent>(CT_RENDER);
  ASSERT_TRUE(render);
  EXPECT_EQ(render->GetMaterial(1)->GetPath(), "comm:documents/material/font2d.mat");
  const std::vector<maths::vector2> lit = Lit();
  ExpectInside(lit, LineBox(node->GetTextString()->GetGlyphList(), node->Size.y), "\"Text\"");

  node->Text = "T";
  ASSERT_TRUE(HasOperation(value::Value(node), "RenderText"));
  // Asks for the layout by operation name, where the stream tests call RenderTextOf from C++.
  CallOperation(value::Value(node), "RenderText");
  const std::vector<maths::vector2> one = Lit();
  ExpectInside(one, LineBox(node->GetTextString()->GetGlyphList(), node->Size.y), "\"T\"");
  EXPECT_LT(one.size(), lit.size()) << "one glyph lights fewer pixels than four";
}

TEST_F(TextNodesOnGpu, ATextNodeReadFromABundleIsLaidOutWithItsMaterialAndDraws) {
  // The original lives in a scene of its own, so the stored table holds that scene and not the
  // fixture's camera.
  ScenePtr stored = engine().GetSceneManager().CreateScene("stored text");
  auto original = std::dynamic_pointer_cast<TextNode>(CreateTextNode(stored, tamrixcore::DefaultFontFile()));
  ASSERT_TRUE(original);
  original->SetName("title");
  original->Text = "Hi";
  RenderTextOf(SceneNodeClasses(runtime::Current()), original);
  value::TablePtr memory =
      runtime::Current().Get<core::bundle::BundleSystem>().SerializeToMemoryTable(value::Value(stored));
  auto result = runtime::Current().Get<bundle_loading::BundleLoader>().DeserializeFromMemoryTable(
      memory, core::bundle::DeserializeMode::Scene);
  ASSERT_TRUE(result.ok());
  auto loaded = result.scene.asHandleOf<Scene>();
  ASSERT_TRUE(loaded);
  std::shared_ptr<TextNode> copy;
  // The copy is a new object, so it is found by the name given to the original before saving.
  for (const NodePtr& n : loaded->GetRootNode()->Subtree())
    if (n->GetName() == "title") copy = std::dynamic_pointer_cast<TextNode>(n);
  ASSERT_TRUE(copy);
  ASSERT_TRUE(copy->GetTextString());
  auto render = copy->GetComponentAs<RenderComponent>(CT_RENDER);
  ASSERT_TRUE(render);
  ASSERT_TRUE(render->GetMaterial(1));
  EXPECT_EQ(render->GetMaterial(1)->GetPath(), "comm:documents/material/font2d.mat");
  EXPECT_EQ(render->GetVertexStream()->GetVertexCount(), 8u) << "the hook laid \"Hi\" out again";
  // A scene read from a bundle starts with its root off (its owner switches it on once set up); on,
  // with a camera of its own, the copy draws its line.
  engine().GetSceneManager().DeleteSceneById(scene->GetStaticID());
  // With both earlier scenes gone, the original "Hi" cannot light pixels in the target, and what
  // Lit finds must come from the copy.
  engine().GetSceneManager().DeleteSceneById(stored->GetStaticID());
  // The fixture's camera went with its scene. The new one draws into the same target, the one Lit
  // reads, and gets the same projection to keep one pixel per unit.
  camera = glimmora::testing::OrthoCamera(loaded, "camera", 0, false, target);
  camera->CreateOrthographiProjection(kTargetWidth, kTargetHeight, 0.1f, 10.0f);
  camera->SetClearColor(maths::Color(0.0f, 0.0f, 0.0f, 1.0f));
  loaded->GetRootNode()->SetActive(true);
  ExpectInside(Lit(), LineBox(copy->GetTextString()->GetGlyphList(), copy->Size.y), "the bundle's \"Hi\"");
}

TEST_F(TextNodesOnGpu, AnSDFTextNodeDrawsItsAtlasGlyphsFromTheOrigin) {
  auto face = text::FontFace::Open(tamrixcore::DefaultFontFile());
  ASSERT_TRUE(face);
  const text::SdfAtlas atlas = text::BuildSdfAtlas(*face, {'H', 'i'}, 40);
  const std::string table = folder / "font.fnt", picture = folder / "font.png";
  { std::ofstream(table) << text::WriteGlyphTable(atlas); }
  // Unlike the layout test, this one needs the picture on disk, because the lit pixels are drawn
  // from it.
  ASSERT_TRUE(gpu::WritePng(
      picture, {.width = atlas.size, .height = atlas.size, .channels = 4, .pixels = atlas.picture}));
  const value::Values made =
      CallOperation(value::Value(scene), "CreateSDFTextNode", {value::Value(table), value::Value(picture)});
  auto node = std::dynamic_pointer_cast<SDFTextNode>(value::Arg(made, 0).asHandle());
  ASSERT_TRUE(node);
  EXPECT_EQ(node->GetComponentAs<RenderComponent>(CT_RENDER)->GetMaterial(1)->GetPath(),
            "comm:documents/material/sdffont2d.mat");
  node->Text = "Hi";
  CallOperation(value::Value(node), "RenderText");
  // The line runs from the origin to the right, bottoms at 0, each glyph as high as its atlas cell.
  float width = 0.0f, height = 0.0f;
  // The expected box is the sum of the cell widths by the greatest cell height. No spacing goes
  // in, as SDF quads stand edge to edge.
  for (char c : std::string("Hi")) {
    width += static_cast<float>(atlas.glyphs.at(c).width);
    height = std::max(height, static_cast<float>(atlas.glyphs.at(c).height));
  }
  ExpectInside(Lit(), {0.0f, width, 0.0f, height}, "the SDF \"Hi\"");
}

}  // namespace
}  // namespace glimmora::engine
