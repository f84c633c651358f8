#pragma once
// The post-effect tests' stage: the GPU render device over the shared headless device (finding the
// runtime's post-effect catalogue), a 64 x 64 framework, one scene whose camera draws a picture
// quad into a target of its own, and helpers to make effects by script path, draw a frame and read
// the target back. Look-up tables are written by the tests in the layouts of docs/formats.md.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/gpu/image.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/post_effect_entity.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"

namespace glimmora::posteffect::testing {

inline constexpr int kSize = 64;

// A colour grade over 0..1 channels.
using Grade = std::function<maths::vector3(maths::vector3)>;
maths::vector3 Identity(maths::vector3 c);
maths::vector3 SwapRedBlue(maths::vector3 c);

// The square layout (n x n slices of n * n texels), the Hald layout and the strip layout (N slices
// of N x N side by side).
gpu::Image SquareTable(const Grade& grade, int n = 8);
gpu::Image HaldTable(const Grade& grade, int n = 8);
gpu::Image StripTable(const Grade& grade, int n = 16);
// A picture of two flat halves parted by a vertical edge at x = kSize / 2 (opaque RGB).
gpu::Image Halves(const std::array<uint8_t, 3>& left, const std::array<uint8_t, 3>& right);
// The picture graded pixel by pixel, mixed with itself by `amount` (1: the grade alone).
gpu::Image Graded(const gpu::Image& picture, const Grade& grade, float amount = 1.0f);

class EffectTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // What the camera draws before any effect (the gradient unless a test shows another picture).
  virtual gpu::Image Picture() const;
  // The device the framework draws with (the shared headless device unless a test wraps it).
  virtual gpu::IDevice& DrawingDevice();

  // A post effect of the script on the camera, its resource created (expected to succeed or not).
  tamrixcore::PostEffectPtr Effect(std::string_view script, bool created = true);
  // A texture loaded from an image file (synchronous), or from pixels.
  tamrixcore::TexturePtr FileTexture(const std::string& path, bool linear = false);
  tamrixcore::TexturePtr PixelTexture(const gpu::Image& image);
  // Writes the image as a PNG below the test's folder and answers its path.
  std::string WriteImage(const std::string& name, const gpu::Image& image);

  // Draws `image` over the camera's picture (a quad of the blit material), which it becomes.
  void Show(const gpu::Image& image);
  // Draws a frame and reads the camera's target back.
  gpu::Image Frame();
  // The GPU copy of an effect's material (by its position among the entity's materials).
  gpu::MaterialHandle GpuMaterial(const tamrixcore::PostEffectPtr& effect, size_t index = 0);

  tamrixcore::Engine& engine_ = runtime::Current().Get<tamrixcore::Engine>();
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu_;
  tamrixcore::ScenePtr scene_;
  tamrixcore::RenderTargetPtr target_;
  tamrixcore::CameraPtr camera_;
  gpu::Image picture_;  // what the camera draws before any effect
  glimmora::testing::TempDir folder_;
};

}  // namespace glimmora::posteffect::testing
