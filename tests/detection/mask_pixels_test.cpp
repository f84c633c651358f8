// The portrait mask as an effect samples it: the shell's mask texture drawn on the GPU shows the
// service's one-channel mask in every channel, and the next mask reaches the next frame through the
// same texture.
#include <gtest/gtest.h>

#include "detection/ml/mlandroidcnnseg.h"
#include "detection/support/ml_fixture.h"
#include "detection_defined/defined.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/render_component.h"
#include "runtime/runtime.h"
#include "testing/engine_scene.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"

namespace glimmora::detection {
namespace {

// Mask and render target share this side, so one mask texel lands on one target pixel and the
// drawn frame can be compared with the mask directly.
constexpr int kSide = 16;
constexpr std::int64_t kPortrait = detection_defined::faceSegType::CNNSEG_FULL;

gpu::Image AsImage(const tamrixcore::PixelStream& mask) {
  gpu::Image image = gpu::MakeImage(static_cast<int>(mask.size.x), static_cast<int>(mask.size.y), 4);
  image.pixels = tamrixcore::ToRGBA8(mask);
  return image;
}

class MaskPixelsTest : public testing::MlTest {
 protected:
  void SetUp() override {
    // The engine is emptied before the device goes in, so the scene, target and camera below are
    // made with the GPU device already installed.
    engine_.Reset();
    gpu_ = gpu_engine::GpuRenderDevice::Install(::glimmora::testing::SharedDevice());
    ASSERT_TRUE(engine_.GetFramework().SetResolution({kSide, kSide}));
    scene_ = engine_.GetSceneManager().CreateScene("mask");
    target_ = ::glimmora::testing::EngineTarget(kSide, kSide);
    ::glimmora::testing::OrthoCamera(scene_, "camera", 0, false, target_);
  }
  void TearDown() override {
    // Reverse of the set-up: the engine is reset while the device is still installed, and gpu_
    // holds its reference until after Uninstall.
    engine_.Reset();
    gpu_engine::GpuRenderDevice::Uninstall();
    gpu_.reset();
  }
  // A quad over the whole target sampling the texture.
  void Show(const tamrixcore::TexturePtr& texture) {
    quad_ = ::glimmora::testing::QuadRender(scene_, ::glimmora::testing::kBlit);
    ASSERT_TRUE(quad_->CreateResource());
    const int slot = engine_.GetMaterialSystem().NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
    quad_->GetMaterial(1)->SetTexture(slot, texture);
  }
  // A failed read-back gives an empty image, so an empty result is not dereferenced.
  gpu::Image Frame() {
    engine_.GetFramework().Draw();
    auto image = ::glimmora::testing::SharedDevice().ReadPixels(gpu_->TargetOf(*target_));
    return image ? *image : gpu::Image{};
  }

  // Bound after the MlTest base is constructed, so it is the engine of the runtime current at that
  // moment.
  tamrixcore::Engine& engine_ = runtime::Current().Get<tamrixcore::Engine>();
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu_;
  tamrixcore::ScenePtr scene_;
  tamrixcore::RenderTargetPtr target_;
  tamrixcore::RenderPtr quad_;
};

TEST_F(MaskPixelsTest, TheMaskTextureShowsEachMaskOfTheService) {
  mlandroidcnnseg shell(*rt);
  shell.SetType(kPortrait);
  shell.SetCnnSegMark(true);
  shell.InitCnnSeg(720, 1280);
  const auto texture = shell.GetMaskTexture();
  // The quad is bound once, before any mask exists. The frames below can show a new mask only if
  // the shell writes it into this same texture object.
  Show(texture);

  const auto first = testing::Ramp(kSide, kSide);
  feed.For(kPortrait).mask = first;
  shell.startNewUpdate();
  ASSERT_EQ(shell.Update(frame, 0.03), texture);
  EXPECT_TRUE(::glimmora::testing::ImagesMatch(Frame(), AsImage(*first), 2, "portrait_mask_first"));

  // A copy, so the first mask stays as it was. Inverting changes each byte (37 becomes 218), so a
  // texture left over from the first run cannot pass for the second.
  auto second = std::make_shared<tamrixcore::PixelStream>(*first);
  for (auto& value : second->pixels) value = static_cast<std::uint8_t>(255 - value);
  feed.For(kPortrait).mask = second;
  // The first mask disarmed the shell; without arming it again the second mask would not be
  // fetched.
  shell.startNewUpdate();
  shell.Update(frame, 0.03);
  EXPECT_TRUE(::glimmora::testing::ImagesMatch(Frame(), AsImage(*second), 2, "portrait_mask_second"));
}

}  // namespace
}  // namespace glimmora::detection
