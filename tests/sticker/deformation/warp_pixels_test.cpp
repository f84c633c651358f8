// The warps on the GPU device: a radial warp with a profile moves a ring outwards by the profile, a
// patch move carries a marked patch with its displaced centre.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/json/orvel_json.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/defaults/defined.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/parameter_slots.h"
#include "render/nodes/quad_node.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "sticker/deformation/deformation.h"
#include "sticker/deformation/warp_elements.h"
#include "sticker/deformation/warp_entry_json.h"
#include "sticker/support/scripted_source.h"
#include "testing/engine_scene.h"
#include "testing/gpu_device.h"

namespace glimmora::sticker {
namespace {

constexpr int kSize = 64;
constexpr int kSequence = 40;
constexpr float kRadiusPixels = 16;  // the circle's radius on screen

// Distance of a pixel centre from the picture's centre.
double FromCentre(int x, int y) {
  return std::hypot(x + 0.5 - kSize / 2.0, y + 0.5 - kSize / 2.0);
}

// A picture, white where `white` holds for the pixel, black elsewhere.
template <class Mark>
tamrixcore::TexturePtr Picture(Mark white) {
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const std::uint8_t v = white(x, y) ? 255 : 0;
      pixels.insert(pixels.end(), {v, v, v, 255});
    }
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
      tamrixcore::TU_STATIC, 1, false, tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE,
      tamrixcore::TF_NEAREST, tamrixcore::TF_NEAREST, maths::vector2(kSize, kSize), std::move(pixels)));
  texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  texture->CreateResource();
  return texture;
}

std::string Entry(bool patch, const std::string& centerOffset, double strength = 0.5) {
  return std::string(R"({"transfer": )") + (patch ? "true" : "false") +
         R"(, "deformSize": [100], "originRef": {"position": [335, 650], "indices": [50]},
             "centerOffset": )" +
         centerOffset + R"(, "radialTable": )" + testing::ProfileJson(strength) + "}";
}

class WarpPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    render::SetDefaultSceneName("glimmoraScene");
    device_ = ::glimmora::testing::SharedDeviceIfAny();
    GLIMMORA_SKIP_WITHOUT_GPU(device_, "the warps' pixels");
    gpu_ = gpu_engine::GpuRenderDevice::Install(*device_);
    // A radial warp renders only in a frame that has a camera picture.
    sticker::testing::ScriptedSource::Install()->videoTexture = std::make_shared<tamrixcore::TextureEntity>();
    engine_ = &runtime::Current().Get<tamrixcore::Engine>();
    ASSERT_TRUE(engine_->GetFramework().SetResolution({kSize, kSize}));
    target_ = ::glimmora::testing::EngineTarget(kSize, kSize);
    camera_ = std::make_shared<render::CameraNode>(maths::vector2(kSize, kSize));
    camera_->CreateOrthographiProjection(0.1f, 10.0f);
    camera_->AttachRenderTarget(target_);
    camera_->SetSequence(kSequence);
    camera_->SetClearColor({1, 0, 1, 1});
    camera_->Activate();
  }
  void TearDown() override {
    if (!device_) return;
    camera_->Destroy();
    camera_.reset();
    target_.reset();
    gpu_engine::GpuRenderDevice::Uninstall();
  }

  // Places the warp at the view's centre with the radius kRadiusPixels, shows it over the picture.
  template <class Warp>
  void Place(Warp& warp, const tamrixcore::TexturePtr& picture) {
    const float scale = kRadiusPixels / (kSize / 2.0f) / static_cast<float>(warp.circle().radius);
    warp.SetLocalScale(scale, scale, scale);
    warp.SetSequence(kSequence);
    warp.SetParameter(render::UniformSlot("TEXTURE_DIFFUSE"), value::Value(picture));
    warp.SetVisible(true);
  }
  gpu::Image Frame() {
    engine_->GetFramework().Draw();
    return device_->ReadPixels(gpu_->TargetOf(*target_)).value_or(gpu::Image{});
  }

  gpu::GlesDevice* device_ = nullptr;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu_;
  tamrixcore::Engine* engine_ = nullptr;
  tamrixcore::RenderTargetPtr target_;
  std::shared_ptr<render::CameraNode> camera_;
};

// The radius (pixels from the centre along the row below the centre, going right) of the brightest
// pixel inside the circle.
double BrightestRadius(const gpu::Image& image) {
  int best = kSize / 2;
  for (int x = kSize / 2; x < kSize / 2 + static_cast<int>(kRadiusPixels); ++x)
    if (image.at(x, kSize / 2)[0] > image.at(best, kSize / 2)[0]) best = x;
  return FromCentre(best, kSize / 2) - 0.5;
}

// The centre of the brightness along a row, in pixels from the left edge.
double BrightCentre(const gpu::Image& image, int row) {
  double sum = 0, weighted = 0;
  for (int x = 0; x < kSize; ++x) {
    sum += image.at(x, row)[0];
    weighted += image.at(x, row)[0] * (x + 0.5);
  }
  return sum > 0 ? weighted / sum : -1;
}

TEST_F(WarpPixels, ARadialWarpMovesARingOutwardsByItsProfile) {
  // Source ring at 6 pixels. The profile s (1 - t) samples the fraction t (1 - s + s t) of the radius:
  // with s 0.5 the ring (6/16 = 0.375) shows at t 0.5, 8 pixels; with s 0 it stays.
  const auto picture = Picture([](int x, int y) { return std::abs(FromCentre(x, y) - 6.0) < 0.75; });
  const struct { double strength, radius; } cases[] = {{0.0, 6.0}, {0.5, 8.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.strength);
    auto warp = std::make_shared<bezier>(runtime::Current(), camera_);
    ASSERT_TRUE(warp->ParseConfig(core::LoadJsonString(value::Value(Entry(false, "[0, 0]", c.strength))),
                                  "docs:glimmora/material/bezier.material"));
    warp->position = maths::vector3(0, 0, -2);
    Place(*warp, picture);
    warp->Render();
    const gpu::Image image = Frame();
    ASSERT_EQ(image.width, kSize);
    EXPECT_NEAR(BrightestRadius(image), c.radius, 1.0);
    // Outside the circle nothing is drawn.
    EXPECT_EQ(image.at(2, 2)[1], 0);
    EXPECT_EQ(image.at(2, 2)[0], 255);
    warp->Destroy();
  }
}

TEST_F(WarpPixels, APatchMoveCarriesAMarkedPatchWithItsCentre) {
  const auto picture = Picture([](int x, int y) { return FromCentre(x, y) < 2.5; });
  auto warp = std::make_shared<transfer>(runtime::Current(), camera_);
  ASSERT_TRUE(warp->ParseConfig(core::LoadJsonString(value::Value(Entry(true, "[0.5, 0]"))),
                                "docs:glimmora/material/transfer.material"));
  warp->SetLocalPosition(0, 0, -2);
  Place(*warp, picture);
  warp->Render();
  const gpu::Image image = Frame();
  ASSERT_EQ(image.width, kSize);
  const int moved = kSize / 2 + static_cast<int>(kRadiusPixels / 2);
  EXPECT_GT(image.at(moved, kSize / 2)[0], 200);
  EXPECT_LT(image.at(kSize / 2 - 4, kSize / 2)[0], 50);
}

TEST_F(WarpPixels, ACirclePartlyOffScreenStillMovesWhatIsOnScreen) {
  // The circle's centre 4 pixels from the right edge, its right half off screen; the centre moves
  // half a radius to the left and carries the dot there.
  const int centre = kSize - 4;
  const auto picture =
      Picture([&](int x, int y) { return std::hypot(x + 0.5 - centre, y + 0.5 - kSize / 2.0) < 2.5; });
  auto warp = std::make_shared<transfer>(runtime::Current(), camera_);
  ASSERT_TRUE(warp->ParseConfig(core::LoadJsonString(value::Value(Entry(true, "[-0.5, 0]"))),
                                "docs:glimmora/material/transfer.material"));
  warp->SetLocalPosition((centre - kSize / 2.0f) / (kSize / 2.0f), 0, -2);
  Place(*warp, picture);
  warp->Render();
  const gpu::Image image = Frame();
  ASSERT_EQ(image.width, kSize);
  EXPECT_GT(image.at(centre - static_cast<int>(kRadiusPixels / 2), kSize / 2)[0], 200);
}

// The camera picture carried through the render queue: each warp sits in a Sticker sub-layer of its
// own and moves what the sub-layer before it left. Along the middle row, the first patch move
// (its rim at 8 and 24) carries a dot centred at 16 to 20; the second, centred at 20, carries what
// it finds there on to 24. Had the second sampled the camera picture itself, it would find no dot at
// 20.
TEST_F(WarpPixels, EachWarpMovesWhatTheWarpBeforeItLeft) {
  auto main = std::make_shared<render::CameraNode>();
  main->CreateRealCameraProjection(0.01f, 20.0f);
  main->LookAt(maths::vector3(0.0f), maths::vector3(0.0f, 0.0f, -1.0f), maths::vector3(0.0f, 1.0f, 0.0f));
  main->Recalculate();
  render::RenderQueue& queue = runtime::Current().Get<render::RenderQueue>();
  queue.Initialize(main);
  ASSERT_TRUE(queue.Activate("Output"));
  const tamrixcore::RenderTargetPtr output = ::glimmora::testing::EngineTarget(kSize, kSize);
  queue.SetOutputRenderTarget(output, output->GetAttachment(tamrixcore::TA_COLOR_0));

  // The camera picture fills the main camera's view at z = -2: its focal length is the view's side, so
  // two units in front of it the view spans [-1, 1], as the quad does.
  auto camera = std::make_shared<render::QuadNode>();
  ASSERT_TRUE(camera->CreateResource("comm:documents/material/imageblit_forward.material"));
  camera->SetCull(false);
  camera->SetLocalPosition(0.0f, 0.0f, -2.0f);
  camera->SetParameter(
      render::UniformSlot("TEXTURE_DIFFUSE"),
      value::Value(Picture([](int x, int y) { return std::hypot(x - 15.5, y - 31.5) < 2.5; })));
  ASSERT_TRUE(queue.Prev(camera));

  deformation manager(runtime::Current(), main);
  ParseParameters para;
  const std::string entry = Entry(true, "[0.5, 0]");
  ASSERT_TRUE(manager.ParseConfig(testing::Json(R"({"deformations": [)" + entry + "," + entry + "]}"), para));
  ASSERT_EQ(manager.warps().size(), 2u);
  for (int i = 0; i < 2; ++i) {
    WarpNode& warp = *manager.warps()[static_cast<std::size_t>(i)];
    const float scale = 0.25f / static_cast<float>(warp.circle().radius);  // 8 pixels at z = -2
    warp.SetLocalScale(scale, scale, scale);
    warp.SetLocalPosition(-0.5f + 0.125f * static_cast<float>(i), 0.0f, -2.0f);
  }
  manager.SetShow(true);
  ASSERT_TRUE(queue.CommitSubLayerObjects("Sticker"));
  manager.Update(0.033, {});
  engine_->GetFramework().Draw();
  const gpu::Image image = device_->ReadPixels(gpu_->TargetOf(*output)).value_or(gpu::Image{});
  ASSERT_EQ(image.width, kSize);
  // Each warp stretches the dot as it moves it: the first leaves it over [17, 21], the second over
  // [19.5, 25.5]; without the chain it would lie over [15, 18].
  EXPECT_NEAR(BrightCentre(image, kSize / 2 - 1), 22.5, 1.0);
}

}  // namespace
}  // namespace glimmora::sticker
