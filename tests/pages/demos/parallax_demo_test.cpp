// The depth-parallax demo as a desktop test host drives it: made by module name with its agent,
// Initialize, touch records handed to its touch callback; its picture on the GPU device, shifted as
// the material's formula predicts; and missing pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "feature/page_entry.h"
#include "pages/demos/parallax_demo.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/gpu/image.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_system.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/shader_entity.h"
#include "platform/tamrixcore/touch_info.h"
#include "render/defaults/defined.h"
#include "runtime/runtime.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora::pages::demos {
namespace {

using Kind = tamrixcore::Framework::CallbackKind;
using Touch = tamrixcore::TouchInfo;

class ParallaxDemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    render::SetDefaultSceneName("glimmoraScene");
    entry = runtime.Get<feature::PageEntries>().Make(kParallaxShort, runtime);
    ASSERT_TRUE(entry);
    entry->SetAgent(value::Value(entry->Object()));
  }
  void TearDown() override { Framework().RemoveTouchCallback(entry->Agent(), "OnTouch"); }
  ParallaxDemo& Demo() { return static_cast<ParallaxDemo&>(*entry); }
  tamrixcore::Framework& Framework() { return runtime.Get<tamrixcore::Engine>().GetFramework(); }
  bool Initialize() {
    const std::optional<value::Values> answer = entry->CallEntry("Initialize");
    return answer && answer->empty();
  }
  void Touch1(Touch::TouchType type, maths::vector2 at) {
    auto touch = std::make_shared<Touch>();
    touch->AddPoint(type, 0, at);
    touch->AddPoint(Touch::TT_PRESS, 1, at + maths::vector2(50, 50));  // only point 1 counts
    Framework().DispatchTouch(touch);
  }
  maths::vector3 ViewPosition() {
    const std::optional<int> slot = runtime.Get<tamrixcore::ShaderEntity>().Find("UNI_VIEW_POS");
    if (!slot) return maths::vector3(-1);
    const value::Value v = Demo().quad->render->GetParameter(*slot);
    const maths::vector3* position = v.as<maths::vector3>();
    return position ? *position : maths::vector3(-1);
  }

  runtime::Runtime& runtime = runtime::Current();
  std::unique_ptr<feature::PageEntry> entry;
};

TEST_F(ParallaxDemoTest, InitializeMakesTheQuadWithItsPicturesAndSlots) {
  corelib::LogCapture log;
  ASSERT_TRUE(Initialize()) << "it answers nothing";
  EXPECT_FALSE(log.Contains(corelib::LogLevel::Error, "")) << "the shipped pictures load";
  ASSERT_TRUE(Demo().camera && Demo().quad && Demo().colour && Demo().depth);
  EXPECT_EQ(Demo().camera->GetPosition(), maths::vector3(0, 0, 2.5f));
  EXPECT_TRUE(Demo().camera->GetNode()->isActivated());
  EXPECT_EQ(Framework().CallbackCount(Kind::Touch), 1u);
  EXPECT_EQ(Framework().CallbackCount(Kind::SyncUpdate), 0u) << "no frame callback";
  // The slots under their keys, of their kinds and shader names.
  struct Slot {
    const char* key;
    tamrixcore::ParameterSlotKind kind;
    const char* name;
  };
  tamrixcore::IMaterialSystem& materials = runtime.Get<tamrixcore::Engine>().GetMaterialSystem();
  for (const Slot& s : {Slot{"TEXTURE_DIFFUSE", tamrixcore::UNIFORM, "TEXTURE_DIFFUSE"},
                        Slot{"TEXTURE_DEPTH", tamrixcore::UNIFORM, "TEXTURE_HEIGHT"},
                        Slot{"WORLDSPACE_VIEWDIRECTION", tamrixcore::INTERNAL, "VIEW_DIR"},
                        Slot{"UNI_VIEW_POS", tamrixcore::UNIFORM, "UNI_VIEW_POS"}}) {
    SCOPED_TRACE(s.key);
    const std::optional<int> slot = runtime.Get<tamrixcore::ShaderEntity>().Find(s.key);
    ASSERT_TRUE(slot);
    EXPECT_EQ(materials.GetSlotKind(*slot), s.kind);
    EXPECT_EQ(materials.GetSlotName(*slot), s.name);
  }
  EXPECT_EQ(ViewPosition(), maths::vector3(0, 0, 10));
  EXPECT_EQ(Demo().quad->render->GetSequence(), 0);
  EXPECT_NEAR(Demo().quad->GetLocalScale().x, 638.0f / 235.0f, 1e-6f);
}

// Drags, each from a fresh Initialize: the touches of point 1 in order and the view position after.
TEST_F(ParallaxDemoTest, TheViewPositionFollowsTheDragFromThePress) {
  struct Case {
    const char* name;
    std::vector<std::pair<Touch::TouchType, maths::vector2>> touches;
    maths::vector3 view;
  };
  const maths::vector2 p(0.25f, -0.5f);
  const Case cases[] = {
      {"a move at the press", {{Touch::TT_PRESS, p}, {Touch::TT_MOVE, p}}, {0, 0, 10}},
      {"a move of (10, 5)", {{Touch::TT_PRESS, p}, {Touch::TT_MOVE, p + maths::vector2(10, 5)}}, {12, 6, 10}},
      {"each move from the press",
       {{Touch::TT_PRESS, p},
        {Touch::TT_MOVE, p + maths::vector2(1, 0)},
        {Touch::TT_MOVE, p + maths::vector2(0, 2)}},
       {0, 2.4f, 10}},
      {"a move without a press", {{Touch::TT_MOVE, p + maths::vector2(3, 3)}}, {0, 0, 10}},
      {"a release stays",
       {{Touch::TT_PRESS, p}, {Touch::TT_MOVE, p + maths::vector2(1, 1)}, {Touch::TT_RELEASE, p}},
       {1.2f, 1.2f, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Initialize());
    for (const auto& [type, at] : c.touches) Touch1(type, at);
    const maths::vector3 view = ViewPosition();
    EXPECT_NEAR(view.x, c.view.x, 1e-5f);
    EXPECT_NEAR(view.y, c.view.y, 1e-5f);
    EXPECT_FLOAT_EQ(view.z, 10);
    entry = runtime.Get<feature::PageEntries>().Make(kParallax, runtime);
    entry->SetAgent(value::Value(entry->Object()));
  }
}

// Without its pictures the engine's loader names each file and the demo goes on.
TEST_F(ParallaxDemoTest, WithoutThePicturesTheDemoGoesOn) {
  ::glimmora::testing::TempDir empty;
  runtime.Get<corelib::IFileSystem>().SetRoot("docs:", empty.path().string());
  corelib::LogCapture log;
  ASSERT_TRUE(Initialize());
  EXPECT_EQ(log.Count("docs:parallax/car.jpg"), 1u);
  EXPECT_EQ(log.Count("docs:parallax/car_d.png"), 1u);
  Touch1(Touch::TT_PRESS, {0, 0});
  Touch1(Touch::TT_MOVE, {1, 0});
  EXPECT_FLOAT_EQ(ViewPosition().x, 1.2f);
}

// The picture on the GPU device: a test picture red left of its middle and blue right of it, at
// depth 1 all over. The camera at 2.5 with a vertical field of 60 degrees sees 2 x 2.5 x tan 30
// units of height, so the quad (2 high, 2 x 638/235 wide) is H / (2.5 tan 30) pixels high and
// 638/235 times that wide, centred. The material samples u + 0.25 x depth x view.x / view.z: after
// a drag of (10, 5) (view (12, 6, 10)) the edge at u = 0.5 shows at u = 0.5 - 0.3.
class ParallaxPixels : public ParallaxDemoTest {
 protected:
  static constexpr int kWidth = 400, kHeight = 100, kPicture = 64;
  void SetUp() override {
    ParallaxDemoTest::SetUp();
    device = ::glimmora::testing::SharedDeviceIfAny();
    GLIMMORA_SKIP_WITHOUT_GPU(device, "the parallax picture");
    gpu = gpu_engine::GpuRenderDevice::Install(*device);
    ASSERT_TRUE(Framework().SetResolution({kWidth, kHeight}));
    gpu::Image colour = gpu::MakeImage(kPicture, kPicture / 2, 4, 255);
    for (int y = 0; y < colour.height; ++y)
      for (int x = 0; x < colour.width; ++x) {
        std::uint8_t* p = colour.at(x, y);
        p[0] = x < kPicture / 2 ? 255 : 0, p[1] = 0, p[2] = x < kPicture / 2 ? 0 : 255;
      }
    const gpu::Image depth = gpu::MakeImage(kPicture, kPicture / 2, 4, 255);
    std::filesystem::create_directories(dir.path() / "parallax");
    ASSERT_TRUE(gpu::WritePng(dir.path().string() + "/parallax/car.jpg", colour));
    ASSERT_TRUE(gpu::WritePng(dir.path().string() + "/parallax/car_d.png", depth));
    runtime.Get<corelib::IFileSystem>().SetRoot("docs:", dir.path().string());
  }
  void TearDown() override {
    if (gpu) gpu_engine::GpuRenderDevice::Uninstall();
    ParallaxDemoTest::TearDown();
  }
  gpu::Image Draw() {
    target = std::make_shared<tamrixcore::RenderTargetEntity>();
    target->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(
        tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE, maths::vector4(0, 0, kWidth, kHeight),
        maths::vector2(kWidth, kHeight)));
    target->MakeTextureAttachment(tamrixcore::TA_COLOR_0);
    EXPECT_TRUE(target->CreateResource());
    Demo().camera->AttachRenderTarget(target);
    Framework().Draw();
    return device->ReadPixels(gpu->TargetOf(*target)).value_or(gpu::Image{});
  }
  // The column where the middle row turns from red to blue, to a tenth of a pixel (by the blend).
  static std::optional<float> Edge(const gpu::Image& image) {
    const int y = image.height / 2;
    for (int x = 1; x < image.width; ++x) {
      const std::uint8_t* a = image.at(x - 1, y);
      const std::uint8_t* b = image.at(x, y);
      if (a[0] > 128 && b[0] <= 128 && b[2] > 0)
        return static_cast<float>(x) + (a[0] - 128.0f) / (a[0] - b[0]) - 0.5f;
    }
    return std::nullopt;
  }
  static float QuadWidth() { return kHeight / (2.5f * std::tan(3.14159265f / 6)) * 638.0f / 235.0f; }

  ::glimmora::testing::TempDir dir;
  gpu::GlesDevice* device = nullptr;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu;
  tamrixcore::RenderTargetPtr target;
};

TEST_F(ParallaxPixels, TheDragShiftsThePictureAsTheFormulaPredicts) {
  ASSERT_TRUE(Initialize());
  const std::optional<float> before = Edge(Draw());
  ASSERT_TRUE(before);
  EXPECT_NEAR(*before, kWidth / 2.0f, 1.0f) << "the edge in the middle";
  Touch1(Touch::TT_PRESS, {0, 0});
  Touch1(Touch::TT_MOVE, {10, 5});
  const std::optional<float> after = Edge(Draw());
  ASSERT_TRUE(after);
  EXPECT_NEAR(*after, kWidth / 2.0f - 0.3f * QuadWidth(), 1.0f);
}

}  // namespace
}  // namespace glimmora::pages::demos
