// Hair colour drawn on the GPU device: a 180 x 320 frame with a band of brown hair on top of a skin
// oval and a grey backdrop; the hair mask (36 x 64, one mask pixel per 5 x 5 frame pixels) is white
// exactly over the hair. The behaviour's node carries the segmentation (that mask and a box around
// the hair), a recognition with one face, and the two child quads with the recolour materials over
// the whole frame, drawn by the scene's camera into a host target after the hair box pass.
//
// Predicted from the formulas and the input: outside the mask every pixel is the picture's; inside
// it, the default mode at strength 1 gives the colour's hue at the hair's shade (luma raised to
// 2 - Bright), "Multiply" the picture times the colour channel by channel, which can only darken;
// a roll beyond 90 degrees leaves the whole frame as it was.
#include <gtest/gtest.h>

#include <cmath>

#include "beauty/haircolor/haircolor_behavior.h"
#include "core/members/member_register.h"
#include "haircolor_fixture.h"
#include "platform/gpu/image.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "render/defaults/defined.h"
#include "render/nodes/default_scene.h"
#include "runtime/runtime.h"
#include "testing/engine_scene.h"
#include "testing/gpu_device.h"

namespace glimmora::beauty {
namespace {

using namespace testing;

constexpr int kWidth = 180, kHeight = 320, kMaskScale = 5;
const std::array<std::uint8_t, 3> kHair = {110, 70, 40}, kSkin = {230, 190, 160}, kGrey = {128, 128, 128};

// Hair: x 30 to 150, y 20 to 100; skin: an ellipse below it; grey elsewhere.
bool IsHair(int x, int y) {
  return x >= 30 && x < 150 && y >= 20 && y < 100;
}
bool IsSkin(int x, int y) {
  const double dx = (x + 0.5 - 90) / 55, dy = (y + 0.5 - 170) / 70;
  return dx * dx + dy * dy <= 1 && !IsHair(x, y);
}
std::array<std::uint8_t, 3> PictureAt(int x, int y) {
  return IsHair(x, y) ? kHair : IsSkin(x, y) ? kSkin : kGrey;
}

tamrixcore::TexturePtr Picture() {
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const auto c = PictureAt(x, y);
      pixels.insert(pixels.end(), {c[0], c[1], c[2], 255});
    }
  return BufferTexture(kWidth, kHeight, std::move(pixels));
}

tamrixcore::TexturePtr HairMask() {
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < kHeight / kMaskScale; ++y)
    for (int x = 0; x < kWidth / kMaskScale; ++x) {
      const std::uint8_t v = IsHair(x * kMaskScale, y * kMaskScale) ? 255 : 0;
      pixels.insert(pixels.end(), {v, v, v, 255});
    }
  return BufferTexture(kWidth / kMaskScale, kHeight / kMaskScale, std::move(pixels));
}

double Luma(const std::array<double, 3>& c) {
  return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
}

class HairColorPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    render::SetDefaultSceneName("glimmoraScene");
    device = ::glimmora::testing::SharedDeviceIfAny();
    GLIMMORA_SKIP_WITHOUT_GPU(device, "hair colour's pixels are");
    gpu = gpu_engine::GpuRenderDevice::Install(*device);
    ASSERT_TRUE(runtime::Current().Get<tamrixcore::Engine>().GetFramework().SetResolution({kWidth, kHeight}));
    scene = render::GetDefaultScene();
    host = ::glimmora::testing::EngineTarget(kWidth, kHeight);
    camera = ::glimmora::testing::OrthoCamera(scene, "scene camera", 0, true, host);
    camera->SetLayerMask(tamrixcore::MC_MASK_DEFAULT_LAYER);
    camera->SetClearColor(maths::Color(1, 0, 1, 1));

    hair = MakeHairNode(scene, {.kuai = false, .base = false, .maskWidth = 36, .maskHeight = 64});
    hair.mask = HairMask();
    hair.segment->SetMask(hair.mask);
    hair.segment->SetData("mlDataResult", BoxResult(4, 2, 28, 20));  // frame 20..160 across, 10..110 down
    const tamrixcore::TexturePtr picture = Picture();
    hair.kuai = Child("render_kuai", kHairKuaiMaterial, picture);
    hair.base = Child("render_base", kHairBaseMaterial, picture);
    behavior = LoadHairColor(hair.node);
    self = value::Value(std::static_pointer_cast<value::Table>(behavior));
    core::SetScriptValue(self, "Strength", value::Num(1));
    behavior->Awake();
  }
  void TearDown() override {
    if (!gpu) return;
    behavior->Destroy();
    scene->DeleteNode(hair.node);
    scene->DeleteNode(camera->GetHostNode());
    gpu_engine::GpuRenderDevice::Uninstall();
  }

  tamrixcore::RenderPtr Child(const std::string& name, const std::string& material,
                              const tamrixcore::TexturePtr& picture) {
    tamrixcore::RenderPtr render = ChildRender(scene, hair.node, name);
    render->GetHostNode()->CreateComponent(tamrixcore::CT_TRANSFORM);
    render->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(material));
    render->PushMetadata(tamrixcore::RenderObjectMeshMetadata::Quad());
    EXPECT_TRUE(render->CreateResource());
    render->SetParameter("TEXTURE_DIFFUSE", value::Value(picture));
    return render;
  }

  gpu::Image Frame() {
    behavior->LateUpdate(0.03);
    runtime::Current().Get<tamrixcore::Engine>().GetFramework().Draw();
    return device->ReadPixels(gpu->TargetOf(*host)).value_or(gpu::Image{});
  }

  // Checks every pixel away from the mask's edges: outside the hair the picture's, inside what
  // `recoloured` predicts from the picture's colour (0 to 1).
  template <class F>
  void ExpectFrame(const gpu::Image& out, F recoloured) {
    ASSERT_EQ(out.width, kWidth);
    ASSERT_EQ(out.height, kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const bool nearEdge = IsHair(x - 3, y) != IsHair(x + 3, y) || IsHair(x, y - 3) != IsHair(x, y + 3);
        if (nearEdge) continue;
        const auto c = PictureAt(x, y);
        std::array<double, 3> expected = {c[0] / 255.0, c[1] / 255.0, c[2] / 255.0};
        if (IsHair(x, y)) expected = recoloured(expected);
        const std::uint8_t* p = out.at(x, y);
        for (int i = 0; i < 3; ++i)
          if (std::abs(p[i] - expected[i] * 255) > 3) {
            ADD_FAILURE() << "pixel " << x << ", " << y << " channel " << i << ": " << int(p[i]) << " not "
                          << expected[i] * 255;
            return;
          }
      }
  }

  gpu::GlesDevice* device = nullptr;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu;
  tamrixcore::ScenePtr scene;
  tamrixcore::RenderTargetPtr host;
  tamrixcore::CameraPtr camera;
  HairNode hair;
  std::shared_ptr<HairColorBehavior> behavior;
  value::Value self;
};

TEST_F(HairColorPixels, DefaultModeGivesTheHairTheColourAtItsShade) {
  core::SetScriptValue(self, "ClearColor", value::Value(maths::Color(0.8f, 0.2f, 0.3f, 0)));
  const gpu::Image out = Frame();
  ExpectFrame(out, [](const std::array<double, 3>& c) {
    // The colour moved to the shade's luma (no channel leaves 0..1 here): c + (l - luma(colour)).
    const double shade = std::pow(Luma(c), 2 - 1.31);
    const std::array<double, 3> colour = {0.8, 0.2, 0.3};
    const double lift = shade - Luma(colour);
    return std::array<double, 3>{colour[0] + lift, colour[1] + lift, colour[2] + lift};
  });
  EXPECT_GT(out.at(90, 60)[0], out.at(90, 60)[1] + 60) << "the hair turns red";
}

TEST_F(HairColorPixels, MultiplyDarkensTheHairByTheColour) {
  core::SetScriptValue(self, "Default_mode", value::Bool(false));
  core::SetScriptValue(self, "Overlay_mode", value::Num(2));
  core::SetScriptValue(self, "ClearColor", value::Value(maths::Color(0.5f, 0.8f, 1.0f, 0)));
  const gpu::Image out = Frame();
  ExpectFrame(out, [](const std::array<double, 3>& c) {
    return std::array<double, 3>{c[0] * 0.5, c[1] * 0.8, c[2] * 1.0};
  });
  for (int i = 0; i < 3; ++i) EXPECT_LE(out.at(90, 60)[i], kHair[i] + 1);
  EXPECT_LT(out.at(90, 60)[0], kHair[0] * 0.5 + 3);
}

TEST_F(HairColorPixels, HalfOpacityAndScreenLightenHalfway) {
  core::SetScriptValue(self, "Default_mode", value::Bool(false));
  core::SetScriptValue(self, "Overlay_mode", value::Num(3));
  core::SetScriptValue(self, "Blend_opacity", value::Num(0.5));
  core::SetScriptValue(self, "ClearColor", value::Value(maths::Color(0.2f, 0.4f, 0.6f, 0)));
  const gpu::Image out = Frame();
  ExpectFrame(out, [](const std::array<double, 3>& c) {
    const std::array<double, 3> b = {0.2, 0.4, 0.6};
    std::array<double, 3> r{};
    for (int i = 0; i < 3; ++i) r[i] = c[i] + 0.5 * ((1 - (1 - c[i]) * (1 - b[i])) - c[i]);
    return r;
  });
}

TEST_F(HairColorPixels, LutModesBlendThroughTheirTable) {
  // The shared blend tables (tools/authoring/blend_lut_images.py), by mode.
  struct Case {
    int mode;
    double (*f)(double s, double b);
  };
  const Case cases[] = {{22, [](double s, double b) { return std::min(s, b); }},
                        {25, [](double s, double b) { return std::min(1.0, s + b); }},
                        {26, [](double s, double b) { return std::max(s, b); }}};
  core::SetScriptValue(self, "Default_mode", value::Bool(false));
  core::SetScriptValue(self, "ClearColor", value::Value(maths::Color(0.2f, 0.4f, 0.6f, 0)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    core::SetScriptValue(self, "Overlay_mode", value::Num(c.mode));
    const gpu::Image out = Frame();
    ExpectFrame(out, [&c](const std::array<double, 3>& p) {
      const std::array<double, 3> b = {0.2, 0.4, 0.6};
      return std::array<double, 3>{c.f(p[0], b[0]), c.f(p[1], b[1]), c.f(p[2], b[2])};
    });
  }
}

TEST_F(HairColorPixels, OutsideTheHairBoxNothingIsColoured) {
  // The box covers only the left half of the hair band: the right half keeps its colour.
  hair.segment->SetData("mlDataResult", BoxResult(4, 2, 14, 20));  // frame x 20 to 90
  core::SetScriptValue(self, "Default_mode", value::Bool(false));
  core::SetScriptValue(self, "Overlay_mode", value::Num(2));
  core::SetScriptValue(self, "ClearColor", value::Value(maths::Color(0.5f, 0.5f, 0.5f, 0)));
  const gpu::Image out = Frame();
  EXPECT_NEAR(out.at(50, 60)[0], kHair[0] * 0.5, 3);
  EXPECT_NEAR(out.at(130, 60)[0], kHair[0], 2);
}

TEST_F(HairColorPixels, ARollBeyondNinetyLeavesTheFrameAsItWas) {
  core::SetScriptValue(self, "Default_mode", value::Bool(false));
  core::SetScriptValue(self, "Overlay_mode", value::Num(2));
  core::SetScriptValue(self, "ClearColor", value::Value(maths::Color(0.5f, 0.5f, 0.5f, 0)));
  hair.recognition->SetResult(FaceWithRoll(95));
  const gpu::Image out = Frame();
  ASSERT_EQ(out.width, kWidth);
  // Both children hidden: the scene camera's clear colour shows.
  EXPECT_EQ(out.at(90, 60)[0], 255);
  EXPECT_EQ(out.at(90, 60)[1], 0);
}

}  // namespace
}  // namespace glimmora::beauty
