// Global material parameters drawn on the GPU device: a material that declares a uniform and sets
// none of its own draws the global value of the slot; the render's own value comes first; erasing
// the global leaves the uniform unset (zero).
#include <gtest/gtest.h>

#include <array>

#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_system.h"
#include "platform/tamrixcore/render_component.h"
#include "runtime/runtime.h"
#include "testing/engine_scene.h"
#include "testing/gpu_device.h"
#include "testing/gpu_materials.h"
#include "testing/image_compare.h"

namespace glimmora::gpu_engine {
namespace {

// Checks which value a uniform takes by drawing one tinted quad into a 4x4 target and reading a
// pixel back after each change. SetUp resets the engine shared through the runtime, installs the
// GPU device and then builds the scene, target and camera on it. The test changes one source of
// the value at a time and calls Centre, which draws before it reads.
class GlobalParameters : public ::testing::Test {
 protected:
  void SetUp() override {
    device_ = testing::SharedDeviceIfAny();
    GLIMMORA_SKIP_WITHOUT_GPU(device_, "the global material parameters are");
    engine_.Reset();
    gpu_ = GpuRenderDevice::Install(*device_);
    ASSERT_TRUE(engine_.GetFramework().SetResolution({4, 4}));
    scene_ = engine_.GetSceneManager().CreateScene("globals");
    target_ = testing::EngineTarget(4, 4);
    testing::OrthoCamera(scene_, "camera", 0, false, target_);
  }
  void TearDown() override {
    // TearDown runs even when SetUp skipped; without a device nothing was installed, so there is
    // nothing to undo.
    if (!device_) return;
    engine_.Reset();
    GpuRenderDevice::Uninstall();
  }
  // Draws a new frame on each call, so a parameter changed since the last call shows in the RGBA
  // bytes returned.
  std::array<std::uint8_t, 4> Centre() {
    engine_.GetFramework().Draw();
    EXPECT_TRUE(gpu_->LastFrameDrawn());
    auto image = device_->ReadPixels(gpu_->TargetOf(*target_));
    if (!image) return {};
    const std::uint8_t* p = image->at(2, 2);
    return {p[0], p[1], p[2], p[3]};
  }

  gpu::GlesDevice* device_ = nullptr;
  tamrixcore::Engine& engine_ = runtime::Current().Get<tamrixcore::Engine>();
  std::shared_ptr<GpuRenderDevice> gpu_;
  tamrixcore::ScenePtr scene_;
  tamrixcore::RenderTargetPtr target_;
};

TEST_F(GlobalParameters, AnUnsetUniformDrawsTheGlobalValueUntilItIsErased) {
  const std::string material = testing::WriteMaterial(
      "global_tint",
      {"tint", "Tint", "uniform vec4 GLOBAL_TINT;\nvoid Tint() { FRAGMENT_COLOR = GLOBAL_TINT; }\n", ""});
  tamrixcore::RenderPtr quad = testing::QuadRender(scene_, material);
  ASSERT_TRUE(quad->CreateResource());
  tamrixcore::IMaterialSystem& materials = engine_.GetMaterialSystem();
  // The slot's name has to match the uniform declared in the shader text; the one slot number then
  // addresses both the global value and the quad's own.
  const int slot = materials.NewParameterSlot(tamrixcore::UNIFORM, "GLOBAL_TINT");
  using Pixel = std::array<std::uint8_t, 4>;
  materials.SetGlobalParameter(slot, value::Value(maths::vector4(1.0f, 0.0f, 0.0f, 1.0f)));
  EXPECT_EQ(Centre(), (Pixel{255, 0, 0, 255}));
  quad->SetParameter(slot, value::Value(maths::vector4(0.0f, 0.0f, 1.0f, 1.0f)));
  EXPECT_EQ(Centre(), (Pixel{0, 0, 255, 255}));  // the render's own value first
  quad->SetParameter(slot, value::Value());      // erased
  EXPECT_EQ(Centre(), (Pixel{255, 0, 0, 255}));
  // The quad's own value is already gone, so this removes the last source: alpha reads 0 as well,
  // not the 255 of the earlier draws.
  materials.EraseGlobalParameter(slot);
  EXPECT_FALSE(materials.GetGlobalParameter(slot));
  EXPECT_EQ(Centre(), (Pixel{0, 0, 0, 0}));
}

}  // namespace
}  // namespace glimmora::gpu_engine
