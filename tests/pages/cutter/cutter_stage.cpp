/*
 * Sets up a small offscreen stage for page tests and reads its pixels back. SetUp installs the
 * shared graphics device, if there is one, before it makes the scene, the two cameras and their
 * targets. Probe and MainView each draw a whole frame and then read one of the two targets, so a
 * test may call them only when Draws() is true: both dereference gpu_. TearDown resets the engine
 * first and uninstalls the device after it.
 */
#include "cutter_stage.h"

#include "platform/tamrixcore/metadata.h"
#include "render/defaults/defined.h"
#include "render/nodes/default_scene.h"
#include "render/textures/emptyimage.h"
#include "render/textures/textureloader.h"
#include "runtime/runtime.h"
#include "testing/engine_scene.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"

namespace glimmora::pages::cutter::testing {

void CutterStage::SetUp() {
  if (gpu::GlesDevice* device = glimmora::testing::SharedDeviceIfAny())
    gpu_ = gpu_engine::GpuRenderDevice::Install(*device);
  ASSERT_TRUE(engine_.GetFramework().SetResolution({kSize, kSize}));
  render::SetDefaultSceneName("video_cutter");
  render::textureloader::Initialize();
  render::emptyimage::Initialize(runtime::Current());
  scene_ = render::GetOrCreateScene(runtime::Current(), "video_cutter");
  mainTarget_ = glimmora::testing::EngineTarget(kSize, kSize);
  camera_ = glimmora::testing::OrthoCamera(scene_, "MainCamera", kMainSequence, true, mainTarget_);
  probeTarget_ = glimmora::testing::EngineTarget(kSize, kSize);
  glimmora::testing::OrthoCamera(scene_, "probe", kProbeSequence, true, probeTarget_);
  tamrixcore::RenderPtr probe = glimmora::testing::QuadRender(scene_, glimmora::testing::kBlit);
  probe->SetSequence(kProbeSequence);
  const int diffuse = engine_.GetMaterialSystem().NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
  ASSERT_TRUE(probe->CreateResource());
  ASSERT_TRUE(
      probe->PushMetadata(diffuse, std::make_shared<tamrixcore::TextureReferenceMetadata>("DEVICE_CAPTURE")));
}

void CutterStage::TearDown() {
  engine_.Reset();
  if (gpu_) gpu_engine::GpuRenderDevice::Uninstall();
  gpu_.reset();
}

gpu::Image CutterStage::Probe() {
  engine_.GetFramework().Draw();
  auto image = glimmora::testing::SharedDevice().ReadPixels(gpu_->TargetOf(*probeTarget_));
  // A failed read gives a default-constructed image instead of ending the test, so callers that
  // compare pixels meet that case too.
  return image ? *image : gpu::Image{};
}

gpu::Image CutterStage::MainView() {
  engine_.GetFramework().Draw();
  auto image = glimmora::testing::SharedDevice().ReadPixels(gpu_->TargetOf(*mainTarget_));
  return image ? *image : gpu::Image{};
}

std::shared_ptr<const tamrixcore::TextureEntity> CutterStage::Named(std::string_view name) {
  auto named = std::make_shared<tamrixcore::TextureEntity>();
  named->PushMetadata(std::make_shared<tamrixcore::TextureReferenceMetadata>(std::string(name)));
  named->CreateResource();
  return named->Resolve();
}

TexturePublisher CutterStage::Recorder() {
  // The callable captures this, so it must not outlive the stage. The device publisher is made
  // once, here, and each publication is recorded before it is pushed.
  return [this, push = DevicePublisher()](std::string_view name, const tamrixcore::TexturePtr& texture) {
    published_.emplace_back(std::string(name), texture);
    push(name, texture);
  };
}

}  // namespace glimmora::pages::cutter::testing
