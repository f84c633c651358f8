// The text wrappers: layer bounds, passes, unit scale, and their pixels on the GPU device (glyph ink
// inside the laid-out boxes; SDF edges smooth at two scales).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "gpu_drawing.h"
#include "node_fixture.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/text_set.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/sdf_text_node.h"
#include "render/nodes/text_node.h"
#include "testing/engine_scene.h"
#include "testing/gpu_device.h"

namespace glimmora::render {
namespace {

TEST_F(NodeTest, LayerBoundsArePowersOfTenAndTheFixMovesThemByDepthAndScale) {
  TextNode text(engine, tamrixcore::DefaultFontFile());
  // Layer 2 spans -900 to -1000 in y, so min.y is the greater of the two numbers.
  text.SetLayer(2);
  EXPECT_FLOAT_EQ(text.GetBindBox().min.y, -900.0f);
  EXPECT_FLOAT_EQ(text.GetBindBox().max.y, -1000.0f);
  EXPECT_FLOAT_EQ(text.GetBindBox().min.x, 1.0f);
  // The fix subtracts the depth and then divides by the scale: (-900 - 100) / 2 = -500 and (-1000
  // - 100) / 2 = -550.
  text.SetLayerFix({0.0f, 0.0f, 100.0f}, 2.0f);
  EXPECT_FLOAT_EQ(text.GetBindBox().min.y, -500.0f);
  EXPECT_FLOAT_EQ(text.GetBindBox().max.y, -550.0f);
  // A new fix starts from the layer's own bounds and not from the last result: -900 - 100 = -1000,
  // where adding to the earlier -500 would give -600.
  text.SetLayerFix({0.0f, 0.0f, 100.0f});
  EXPECT_FLOAT_EQ(text.GetBindBox().min.y, -1000.0f) << "the scale is 1 when not given";
}

TEST_F(NodeTest, ATextNodeDrawsOneQuadPerInkedGlyphAndAnOutlinePassFirst) {
  TextNode text(engine, tamrixcore::DefaultFontFile());
  TextNode::Style style;
  ASSERT_TRUE(text.CreateResource("a b", 20, style));
  // The space has no ink and gets no quad, so three characters make two quads of four vertices
  // each.
  EXPECT_EQ(text.GetVertexStream()->GetVertexCount(), 8u);
  EXPECT_EQ(text.render->MaterialEntities().size(), 1u);
  EXPECT_EQ(text.GetSize(), maths::vector3(1.0f));
  EXPECT_FALSE(text.IsRenderProperty(tamrixcore::RP_CULL));

  TextNode outlined(engine, tamrixcore::DefaultFontFile());
  style.outlineStrength = 2.0f;
  style.outlineColour = {1, 0, 0, 1};
  ASSERT_TRUE(outlined.CreateResource("a", 20, style));
  // Materials are numbered from 1 in drawing order. The first pass carries the outline's strength
  // and colour, and the second draws the glyph itself over it with strength 0.
  ASSERT_EQ(outlined.render->MaterialEntities().size(), 2u);
  const int strength = Slot("OUTLINE_STRENGTH"), colour = Slot("OUTLINE_COLOR");
  EXPECT_EQ(outlined.render->GetMaterial(1)->GetParameter(strength).asNumber(), 2.0);
  EXPECT_EQ(outlined.render->GetMaterial(1)->GetParameter(colour), value::Value(maths::vector4(1, 0, 0, 1)));
  EXPECT_EQ(outlined.render->GetMaterial(2)->GetParameter(strength).asNumber(), 0.0);
}

TEST_F(NodeTest, AFirstGlyphWiderThanTheMaximumWidthBuildsNoMesh) {
  TextNode text(engine, tamrixcore::DefaultFontFile());
  TextNode::Style style;
  // A limit of 2 is narrower than a "W" at size 30, so not even one glyph fits. CreateResource
  // then returns false and leaves neither a vertex stream nor a material behind.
  style.maxWidth = 2.0f;
  EXPECT_FALSE(text.CreateResource("W", 30, style));
  EXPECT_EQ(text.GetVertexStream(), nullptr);
  EXPECT_TRUE(text.render->MaterialEntities().empty());
}

TEST_F(NodeTest, TheMaximumWidthDropsTheGlyphsAfterTheOneThatReachesIt) {
  // The probe measures the advance from the font itself, so the limits below follow whatever font
  // DefaultFontFile names and need no fixed widths.
  TextNode probe(engine, tamrixcore::DefaultFontFile());
  ASSERT_TRUE(probe.CreateResource("iiii", 20, {}));
  const auto* positions = probe.GetVertexStream()->Find(tamrixcore::ATTRIBUTE_POSITION);
  // Positions hold two floats per vertex and four vertices per quad, so index 8 is the x of the
  // second quad's first vertex. All the glyphs are the same letter, so their side bearings cancel
  // in the difference.
  const float advance = positions->data[8] - positions->data[0];  // the second quad starts one advance on
  TextNode text(engine, tamrixcore::DefaultFontFile());
  TextNode::Style style;
  // Four advances are exactly the width of "iiii". Reaching the limit with the last glyph must
  // drop nothing, which gives 4 x 4 = 16 vertices; two advances keep two glyphs, or 8 vertices.
  style.maxWidth = 4 * advance;
  ASSERT_TRUE(text.CreateResource("iiii", 20, style));
  EXPECT_EQ(text.GetVertexStream()->GetVertexCount(), 16u) << "the width of the text keeps every glyph";
  TextNode half(engine, tamrixcore::DefaultFontFile());
  style.maxWidth = 2 * advance;
  ASSERT_TRUE(half.CreateResource("iiii", 20, style));
  EXPECT_EQ(half.GetVertexStream()->GetVertexCount(), 8u);
}

TEST_F(NodeTest, AnSDFTextNodeWithShadowDrawsTwoPassesAndWithoutOne) {
  SDFTextNode plain(engine, tamrixcore::DefaultFontFile());
  ASSERT_TRUE(plain.CreateResource("Hi"));
  EXPECT_EQ(plain.render->MaterialEntities().size(), 1u);
  EXPECT_EQ(plain.GetSize(), maths::vector3(1.0f));
  // The node starts with a local scale of 10, while GetSize still reports 1.
  EXPECT_EQ(plain.GetLocalScale(), maths::vector3(10.0f));
  SDFTextNode shadowed(engine, tamrixcore::DefaultFontFile());
  // The shadow is set before CreateResource, which is the call that builds the passes. The shadow
  // comes first, as material 1, and material 2 draws the text with a fully transparent shadow
  // colour.
  shadowed.SetShadowParams({2.0f, -2.0f}, {0, 0, 0, 0.5f});
  ASSERT_TRUE(shadowed.CreateResource("Hi"));
  ASSERT_EQ(shadowed.render->MaterialEntities().size(), 2u);
  EXPECT_EQ(shadowed.render->GetMaterial(1)->GetParameter(Slot("SHADOW_COLOR")),
            value::Value(maths::vector4(0, 0, 0, 0.5f)));
  EXPECT_EQ(shadowed.render->GetMaterial(2)->GetParameter(Slot("SHADOW_COLOR")),
            value::Value(maths::vector4(0.0f)));
}

TEST_F(NodeTest, AnSDFNodeOverAMissingFontBuildsNothingAndSaysSo) {
  // The capture is opened before the node is constructed, so the error is caught whether the
  // constructor or CreateResource logs it.
  corelib::LogCapture log;
  SDFTextNode text(engine, folder / "none.ttf");
  EXPECT_FALSE(text.CreateResource("Hi"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "none.ttf"));
}

// ---- pixels ----

constexpr int kSize = 128;

// Draws what `place` made with an orthographic camera over [-1, 1] into a kSize square target.
std::optional<gpu::Image> Draw(tamrixcore::Engine& engine, GpuInstalled& installed, gpu::GlesDevice& device,
                               RenderNode& node) {
  tamrixcore::RenderTargetPtr target = testing::EngineTarget(kSize, kSize);
  std::unique_ptr<CameraNode> camera = TargetCamera(target, kSize, 60);
  // The node takes the same 60 that TargetCamera was given.
  node.SetSequence(60);
  engine.GetFramework().Draw();
  auto drawn = device.ReadPixels(installed.gpu->TargetOf(*target));
  // The camera goes before the function returns, so a caller that draws again, as the two-scale
  // test does, has only the new camera on its scene. An unsuccessful read is handed on as an empty
  // optional for the caller to assert on.
  camera->Destroy();
  return drawn;
}

struct PixelBox {
  int left, top, right, bottom;  // pixels, top row 0, inclusive
  // The slack widens the box by that many pixels on every side; with 0 only the box's own pixels
  // count.
  bool Holds(int x, int y, int slack) const {
    return x >= left - slack && x <= right + slack && y >= top - slack && y <= bottom + slack;
  }
};

// The quads of the node's mesh as pixel boxes, for a node whose units are pixels centred on the target.
std::vector<PixelBox> QuadBoxes(const RenderNode& node) {
  // The boxes come from the mesh alone and ignore the node's transform, so they match the image
  // only while the node sits at x 0, y 0 with a scale of 2 / kSize.
  const auto* p = node.GetVertexStream()->Find(tamrixcore::ATTRIBUTE_POSITION);
  std::vector<PixelBox> boxes;
  const float half = kSize / 2.0f;
  // Each quad takes eight floats, and the bound on q + 8 leaves out an incomplete one at the end.
  for (std::size_t q = 0; q + 8 <= p->data.size(); q += 8) {
    // The first vertex is the left-top corner, the second lies below it and the third is on the
    // right, which is why the bottom is at q + 3 and the right at q + 4.
    const float left = p->data[q], top = p->data[q + 1], right = p->data[q + 4], bottom = p->data[q + 3];
    // Node y grows upwards and rows grow downwards, so y is subtracted from the half size. With
    // half = 64, a quad from x -10 to 6 and y 20 down to -5 gives columns 54..69 and rows 44..68;
    // the -1 makes the far edges inclusive.
    boxes.push_back({static_cast<int>(left + half), static_cast<int>(half - top),
                     static_cast<int>(right + half) - 1, static_cast<int>(half - bottom) - 1});
  }
  return boxes;
}

TEST_F(NodeTest, HiRendersWithInkInsideItsGlyphBoxesAndInEachOfThem) {
  gpu::GlesDevice* device = testing::SharedDeviceIfAny();
  GLIMMORA_SKIP_WITHOUT_GPU(device, "the text's pixels");
  GpuInstalled installed(*device);
  ASSERT_TRUE(engine.GetFramework().SetResolution({kSize, kSize}));
  TextNode text(engine, tamrixcore::DefaultFontFile());
  TextNode::Style style;
  style.colour = {1, 1, 1, 1};
  ASSERT_TRUE(text.CreateResource("Hi", 40, style));
  text.SetLocalPosition(0, 0, -1);
  text.SetLocalScale(2.0f / kSize);  // one node unit per pixel
  const std::vector<PixelBox> boxes = QuadBoxes(text);
  ASSERT_EQ(boxes.size(), 2u);
  std::optional<gpu::Image> drawn = Draw(engine, installed, *device, text);
  ASSERT_TRUE(drawn);
  std::vector<int> inkPerBox(boxes.size(), 0);
  int strayInk = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Half brightness decides what is ink, so the faint outer pixels of antialiased edges are
      // neither counted nor treated as stray.
      if (drawn->at(x, y)[0] < 128) continue;
      bool inside = false;
      // The loop does not stop at the first hit: where boxes overlap, a pixel counts for each of
      // them.
      for (std::size_t b = 0; b < boxes.size(); ++b)
        if (boxes[b].Holds(x, y, 0)) ++inkPerBox[b], inside = true;
      strayInk += inside ? 0 : 1;
    }
  EXPECT_EQ(strayInk, 0);
  // A blank image would also have no stray ink, so each box must hold a minimum of lit pixels as
  // well.
  EXPECT_GT(inkPerBox[0], 150) << "H";
  EXPECT_GT(inkPerBox[1], 40) << "i";
}

// The widths, in pixels, of the soft edges met along the row: runs of values strictly between dark and lit.
std::vector<int> SoftEdges(const gpu::Image& image, int row) {
  // A run is stored when a dark or lit pixel ends it, so one that reaches the right border is left
  // out. The values 0, 120, 200, 255, 255, 90, 0 give {2, 1}.
  std::vector<int> edges;
  int run = 0;
  for (int x = 0; x < image.width; ++x) {
    const int v = image.at(x, row)[0];
    if (v > 16 && v < 240) {
      ++run;
    } else if (run > 0) {
      edges.push_back(run);
      run = 0;
    }
  }
  return edges;
}

TEST_F(NodeTest, AnSDFGlyphEdgeIsSmoothAtTwoScales) {
  gpu::GlesDevice* device = testing::SharedDeviceIfAny();
  GLIMMORA_SKIP_WITHOUT_GPU(device, "the SDF text's pixels");
  GpuInstalled installed(*device);
  ASSERT_TRUE(engine.GetFramework().SetResolution({kSize, kSize}));
  for (float pixelsPerUnit : {1.0f, 2.5f}) {
    SCOPED_TRACE(pixelsPerUnit);
    SDFTextNode text(engine, tamrixcore::DefaultFontFile());
    text.SetTextColor({1, 1, 1, 1});
    ASSERT_TRUE(text.CreateResource("H"));
    // This replaces the node's initial scale, so one text unit covers 1 pixel in the first pass
    // and 2.5 in the second.
    text.SetLocalScale(2.0f * pixelsPerUnit / kSize);
    text.SetLocalPosition(-0.6f, -0.6f, -1.0f);
    std::optional<gpu::Image> drawn = Draw(engine, installed, *device, text);
    ASSERT_TRUE(drawn);
    const auto* p = text.GetVertexStream()->Find(tamrixcore::ATTRIBUTE_POSITION);
    const float height = p->data[1];  // left-top y: the glyph cell's height in node units
    // A row a quarter up the glyph's cell crosses both stems below the bar: four edges.
    const float k = 2.0f * pixelsPerUnit / kSize;
    const float y = -0.6f + 0.25f * height * k;
    // View y runs from 1 at the top to -1 at the bottom. For a height of 16 at 1 pixel per unit, y
    // is -0.6 + 0.25 * 16 * 0.015625 = -0.5375, and (1 + 0.5375) / 2 * 128 = 98.4 gives row 98.
    const int row = static_cast<int>((1.0f - y) / 2.0f * kSize);
    int lit = 0;
    // 240 is also where SoftEdges stops calling a pixel soft, so no pixel is counted both as lit
    // and as part of an edge.
    for (int x = 0; x < kSize; ++x) lit += drawn->at(x, row)[0] >= 240 ? 1 : 0;
    EXPECT_GT(lit, static_cast<int>(2 * pixelsPerUnit)) << "the stems are filled";
    const std::vector<int> edges = SoftEdges(*drawn, row);
    // Two stems with two sides each make four edges. A different number means the row missed the
    // stems or the edges ran together, and the widths would say nothing.
    ASSERT_EQ(edges.size(), 4u);
    // The limit is in pixels and stays the same at both scales, so an edge that merely grew with
    // the glyph, 2.5 times as wide in the second pass, is likely to exceed it.
    for (int width : edges) EXPECT_LE(width, 3) << "an edge one or two pixels soft, whatever the scale";
    // The node leaves the scene before the next pass, so the second scale is drawn alone.
    text.Destroy();
  }
}

}  // namespace
}  // namespace glimmora::render
