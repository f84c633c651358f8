// The hair box pass: its quad's streams as built and as placed, the show state, its texts, and its
// picture drawn on the GPU device. The picture is predicted from the box, the roll and the window:
// inside the rectangle turned by the roll (centred on the box, W cos|r| + H sin|r| along its top edge
// (cos r, -sin r), W sin|r| + H cos|r| down its left edge) the texel of the window, outside it
// transparent black.
#include <gtest/gtest.h>

#include <cmath>

#include "beauty/haircolor/haircolor_bbox_render.h"
#include "haircolor_fixture.h"
#include "platform/corelib/log.h"
#include "platform/gpu/image.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "render/defaults/defined.h"
#include "render/nodes/default_scene.h"
#include "runtime/runtime.h"
#include "testing/gpu_device.h"

namespace glimmora::beauty {
namespace {

using namespace testing;

constexpr const char* kMaterial =
    "comm:documents/editor_shaders/haircolor/haircolor_boundingbox_rotate.material";
// The target is ten times the 36 x 64 mask used in several tests, so one mask pixel covers ten
// target pixels each way.
constexpr int kWidth = 360, kHeight = 640;

std::unique_ptr<HairColorBboxRender> MakePass(const tamrixcore::ScenePtr& scene, int sequence = -500) {
  return std::make_unique<HairColorBboxRender>(scene, sequence, "hair_bbox_layer", kMaterial, kWidth, kHeight,
                                               runtime::Current().Get<corelib::IFileSystem>());
}

// Find is dereferenced unchecked, so the stream must hold the attribute. The data is returned as a
// copy, which later updates of the pass do not change.
std::vector<float> Attribute(const HairColorBboxRender& pass, tamrixcore::VertexAttribute attribute) {
  return pass.vertexstream->Find(attribute)->data;
}

TEST(HairColorBboxRenderTest, BuiltAsAnEmptyQuadWithItsTargetAndCamera) {
  const tamrixcore::ScenePtr scene = tamrixcore::Scene::Make("hair");
  // The capture starts before the pass is made, since the material path is logged during
  // construction.
  corelib::LogCapture log;
  auto pass = MakePass(scene, -503);
  ASSERT_TRUE(pass->initialized);
  EXPECT_TRUE(pass->isshow);
  // Four numbers a vertex, x, y, z, w: all four vertices lie on the same point, so the quad has no
  // area until an Update places it.
  EXPECT_EQ(Attribute(*pass, tamrixcore::ATTRIBUTE_POSITION),
            (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}));
  EXPECT_EQ(Attribute(*pass, tamrixcore::ATTRIBUTE_COORDNATE0), (std::vector<float>{0, 0, 0, 1, 1, 0, 1, 1}));
  // The vertices run left top, left bottom, right top, right bottom, as the coordinates above
  // show. The two triangles share the edge from 1 to 2.
  EXPECT_EQ(pass->indexstream->Indices(), (std::vector<std::uint32_t>{0, 1, 2, 2, 1, 3}));
  EXPECT_EQ(pass->indexstream->GetIndicesType(), tamrixcore::IT_UINT16);
  EXPECT_EQ(pass->render_target->GetSize(), maths::vector2(kWidth, kHeight));
  EXPECT_TRUE(pass->render_target->HasDepthStencil());
  EXPECT_TRUE(pass->GetResultImage());
  EXPECT_EQ(pass->camera->GetSequence(), -503);
  EXPECT_TRUE(pass->camera->GetSequenceCulling());
  EXPECT_EQ(pass->camera->GetLayerMask(), HairColorLayer("hair_bbox_layer"));
  EXPECT_EQ(pass->node->Layer(), HairColorLayer("hair_bbox_layer"));
  EXPECT_EQ(pass->camera->GetClearColor(), maths::Color(0, 0, 0, 0));
  EXPECT_EQ(pass->render->GetSequence(), -503);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "material path: "));
}

TEST(HairColorBboxRenderTest, UpdatePlacesTheQuadAndItsWindow) {
  const tamrixcore::ScenePtr scene = tamrixcore::Scene::Make("hair");
  auto pass = MakePass(scene);
  // PreUpdate hides the quad and moves the camera to the new sequence; a successful Update shows
  // it again. A frame with no Update after PreUpdate therefore stays hidden.
  pass->PreUpdate(-510);
  EXPECT_FALSE(pass->isshow);
  EXPECT_EQ(pass->camera->GetSequence(), -510);
  // Box (9, 16, 18, 32) of a 36 x 64 mask: x 0.25 to 0.75 and y 0.25 to 0.75 of the frame.
  ASSERT_TRUE(pass->Update({36, 64}, {9, 16, 18, 32}, 0, 1, {1, 0}));
  EXPECT_TRUE(pass->isshow);
  EXPECT_TRUE(Shown(pass->render));
  // The frame fractions become clip coordinates, x as 2 * 0.25 - 1 = -0.5 and y as 1 - 2 * 0.25 =
  // 0.5, because y points up there.
  EXPECT_EQ(Attribute(*pass, tamrixcore::ATTRIBUTE_POSITION),
            (std::vector<float>{-0.5f, 0.5f, 0, 1, -0.5f, -0.5f, 0, 1, 0.5f, 0.5f, 0, 1, 0.5f, -0.5f, 0, 1}));
  // At scale 1 a U offset of 1 moves the window's centre from 0.5 to 1. The window from 0.5 to 1.5
  // is cut at the texture's edge, so U runs from 0.5 to 1 while V keeps its full range.
  EXPECT_EQ(Attribute(*pass, tamrixcore::ATTRIBUTE_COORDNATE0),
            (std::vector<float>{0.5f, 0, 0.5f, 1, 1, 0, 1, 1}));
  EXPECT_EQ(pass->vertexstream->DirtyRange(), (std::pair<std::int64_t, std::int64_t>{1, 4}));
}

TEST(HairColorBboxRenderTest, SetShowWithTheCurrentStateChangesNothing) {
  const tamrixcore::ScenePtr scene = tamrixcore::Scene::Make("hair");
  auto pass = MakePass(scene);
  // The pass still has isshow true, so SetShow(true) sees no change and does not put the property
  // back. Whoever changes the property directly leaves the two out of step.
  pass->render->EraseRenderProperty(tamrixcore::RP_SHOW);  // changed behind the pass's back
  pass->SetShow(true);
  EXPECT_FALSE(Shown(pass->render));
  // This is a real change of state. The property is then set again by hand, and the second
  // SetShow(false) must leave it alone.
  pass->SetShow(false);
  pass->render->SetRenderProperty(tamrixcore::RP_SHOW);
  pass->SetShow(false);
  EXPECT_TRUE(Shown(pass->render));
}

TEST(HairColorBboxRenderTest, ParametersAndTexts) {
  const tamrixcore::ScenePtr scene = tamrixcore::Scene::Make("hair");
  corelib::LogCapture log;
  auto pass = MakePass(scene);
  const tamrixcore::TexturePtr colour = SolidTexture(2, 2, {1, 2, 3, 4});
  pass->SetParameter("TEXTURE_DIFFUSE", value::Value(colour));
  // An absent value and a nil value are treated alike: each logs the text and leaves the earlier
  // texture bound, hence the count of 2.
  pass->SetParameter("TEXTURE_DIFFUSE", std::nullopt);
  pass->SetParameter("TEXTURE_DIFFUSE", value::Value());
  EXPECT_EQ(log.Count("[HairColorBboxRender] SetParameter nil TEXTURE_DIFFUSE"), 2u);
  EXPECT_EQ(Parameter(pass->render, "TEXTURE_DIFFUSE"), value::Value(colour));

  // The node is held here because Clear drops the pass's own pointer, and the test still has to
  // see that it was released.
  const tamrixcore::NodePtr node = pass->node;
  pass->Clear();
  EXPECT_TRUE(node->isReleased());
  EXPECT_FALSE(pass->node || pass->render || pass->camera || pass->render_target || pass->GetResultImage());
  // Once cleared, the pass must bear another Clear, a PreUpdate and an Update. The last two only
  // log their failure, and Update returns false.
  pass->Clear();
  pass->PreUpdate(-500);
  EXPECT_FALSE(pass->Update({36, 64}, {0, 0, 1, 1}, 0, 1, {0, 0}));
  EXPECT_TRUE(log.Contains("[HairColorBboxRender] preUpdate fail"));
  EXPECT_TRUE(log.Contains("[HairColorBboxRender] update fail"));
}

// On the GPU.
class HairColorBboxPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    render::SetDefaultSceneName("glimmoraScene");
    // Without a device the test is skipped here and gpu stays null, which is what TearDown looks
    // at.
    device = ::glimmora::testing::SharedDeviceIfAny();
    GLIMMORA_SKIP_WITHOUT_GPU(device, "the hair box pass's pixels are");
    gpu = gpu_engine::GpuRenderDevice::Install(*device);
    ASSERT_TRUE(runtime::Current().Get<tamrixcore::Engine>().GetFramework().SetResolution({kWidth, kHeight}));
    // The pass goes into the default scene, since Draw runs the framework instead of drawing a
    // scene of the test's own. The device is installed and the resolution set before the pass is
    // made.
    pass = MakePass(render::GetDefaultScene());
    // Texels left top red, right top green, left bottom blue, right bottom white.
    pass->SetParameter("TEXTURE_DIFFUSE",
                       value::Value(BufferTexture(
                           2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255})));
  }
  void TearDown() override {
    if (!gpu) return;
    // The pass gives up its node and target while the render device is still installed; only then
    // is the device removed.
    pass->Clear();
    gpu_engine::GpuRenderDevice::Uninstall();
  }
  gpu::Image Draw() {
    runtime::Current().Get<tamrixcore::Engine>().GetFramework().Draw();
    // A failed read gives an empty image, so the tests assert its width before they look at a
    // pixel.
    return device->ReadPixels(gpu->TargetOf(*pass->render_target)).value_or(gpu::Image{});
  }

  gpu::GlesDevice* device = nullptr;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu;
  std::unique_ptr<HairColorBboxRender> pass;
};

using Rgba = std::array<int, 4>;
constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kClear{0, 0, 0, 0};

Rgba At(const gpu::Image& image, int x, int y) {
  // No bounds are checked here, so callers keep x within 0 to 359 and y within 0 to 639.
  const std::uint8_t* p = image.at(x, y);
  return {p[0], p[1], p[2], p[3]};
}

TEST_F(HairColorBboxPixels, WindowsOfTheColourTextureOverTheBox) {
  struct Case {
    const char* name;
    double scale;
    maths::vector2 uv;
    Rgba leftTop, rightTop, leftBottom, rightBottom;
  };
  // Each window is centred at ((1 + U) / 2, (1 + V) / 2), is as wide and high as the scale, and is
  // cut to 0 to 1. For scale 0 and (0.5, -0.5) it shrinks to the point (0.75, 0.25), which lies in
  // the right top texel, so the whole box is green.
  const Case cases[] = {
      {"the whole texture", 1, {0, 0}, kRed, kGreen, kBlue, kWhite},
      {"scale 2 is cut to the same window", 2, {0, 0}, kRed, kGreen, kBlue, kWhite},
      {"U 1 stretches the right half", 1, {1, 0}, kGreen, kGreen, kWhite, kWhite},
      {"V 1 stretches the bottom half", 1, {0, 1}, kBlue, kWhite, kBlue, kWhite},
      {"scale 0 is the single texel at (0.75, 0.25)", 0, {0.5f, -0.5f}, kGreen, kGreen, kGreen, kGreen},
  };
  // Box (9, 16, 18, 32) of a 36 x 64 mask: pixels 90 to 270 across and 160 to 480 down the target.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pass->PreUpdate(-500);
    ASSERT_TRUE(pass->Update({36, 64}, {9, 16, 18, 32}, 0, c.scale, c.uv));
    const gpu::Image out = Draw();
    ASSERT_EQ(out.width, kWidth);
    ASSERT_EQ(out.height, kHeight);
    // The four samples lie about ten pixels inside the corners of the box. With the whole texture
    // a texel covers 90 x 160 pixels, so they are far from the borders between colours.
    EXPECT_EQ(At(out, 100, 170), c.leftTop);
    EXPECT_EQ(At(out, 260, 170), c.rightTop);
    EXPECT_EQ(At(out, 100, 470), c.leftBottom);
    EXPECT_EQ(At(out, 260, 470), c.rightBottom);
    // The first four points lie five pixels outside the left, right, top and bottom sides, and the
    // last two are opposite corners of the target.
    for (const auto& [x, y] : {std::pair{85, 320}, std::pair{275, 320}, std::pair{180, 155},
                               std::pair{180, 485}, std::pair{0, 0}, std::pair{359, 639}})
      EXPECT_EQ(At(out, x, y), kClear) << x << ", " << y;
  }
}

TEST_F(HairColorBboxPixels, TheTurnedBoxCoversTheRectangleOfTheRoll) {
  for (double roll : {30.0, -30.0, 90.0, -60.0}) {
    SCOPED_TRACE(roll);
    pass->PreUpdate(-500);
    // Box (120, 200, 120, 160) in target pixels (the mask is the target's size).
    const double x = 120, y = 200, W = 120, H = 160;
    ASSERT_TRUE(pass->Update({kWidth, kHeight}, {120, 200, 120, 160}, roll, 1, {0, 0}));
    const gpu::Image out = Draw();
    ASSERT_EQ(out.width, kWidth);
    // The signed angle gives the directions of the edges, its absolute value their lengths, which
    // are the same for 30 and -30.
    const double r = roll * 3.14159265358979 / 180, a = std::abs(r);
    // For a roll of 30 this gives 103.92 + 80 = 183.92 along and 60 + 138.56 = 198.56 down. For 90
    // the two sides of the box change places, 160 along and 120 down.
    const double along = W * std::cos(a) + H * std::sin(a), down = W * std::sin(a) + H * std::cos(a);
    const double cx = x + W / 2, cy = y + H / 2;
    int inside = 0, outside = 0;
    for (int py = 0; py < kHeight; py += 7)
      for (int px = 0; px < kWidth; px += 7) {
        // The half moves from the pixel's corner to its centre, where it is measured from the
        // centre of the box at (180, 280).
        const double dx = px + 0.5 - cx, dy = py + 0.5 - cy;
        // u and v are the offset projected on the top edge's direction (cos r, -sin r) and the
        // left edge's (sin r, cos r), so the turned rectangle becomes a level one around zero.
        const double u = dx * std::cos(r) - dy * std::sin(r), v = dx * std::sin(r) + dy * std::cos(r);
        // The margin is positive inside, where it is the distance to the nearest side, and
        // negative as soon as u or v passes its half length.
        const double margin = std::min(along / 2 - std::abs(u), down / 2 - std::abs(v));
        // Pixels within two of a side may fall either way through rounding, so they are not
        // judged.
        if (std::abs(margin) < 2) continue;
        const Rgba pixel = At(out, px, py);
        if (margin > 0) {
          // Alpha alone is enough here: all four texels are opaque and the cleared target is
          // transparent. The colours are checked in the level case above.
          EXPECT_EQ(pixel[3], 255) << px << ", " << py;
          ++inside;
        } else {
          EXPECT_EQ(pixel, kClear) << px << ", " << py;
          ++outside;
        }
      }
    // These counts make sure both branches really ran; a wrong margin that skipped nearly
    // everything would otherwise pass. At 90 degrees the rectangle of 160 x 120 still holds about
    // 390 of the sampled points.
    EXPECT_GT(inside, 100);
    EXPECT_GT(outside, 100);
  }
}

}  // namespace
}  // namespace glimmora::beauty
