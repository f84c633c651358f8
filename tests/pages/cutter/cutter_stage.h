#pragma once
// The stage of the page-service tests: the page scene "video_cutter" (the default scene, as the page
// makes it), its main camera (sequence -100) drawing into a target of its own, and, when the headless
// device can be made, a probe: a quad of the blit material whose diffuse texture is the one named
// "DEVICE_CAPTURE", drawn by a camera of its own into a second target, so that a test reads back what
// every texture of that name shows. Publications are recorded in order beside reaching the registry.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pages/cutter/video_source.h"
#include "platform/gpu/image.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime.h"

namespace glimmora::pages::cutter::testing {

inline constexpr int kSize = 64;
inline constexpr int kMainSequence = -100;
inline constexpr int kProbeSequence = 7;

class CutterStage : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Whether the stage draws (the headless device could be made).
  bool Draws() const { return gpu_ != nullptr; }
  // Draws a frame and reads the probe's target back: what "DEVICE_CAPTURE" shows.
  gpu::Image Probe();
  // Draws a frame and reads the main camera's target back.
  gpu::Image MainView();
  // The texture "DEVICE_CAPTURE" (or another name) resolves to now.
  static std::shared_ptr<const tamrixcore::TextureEntity> Named(std::string_view name);

  // Records (name, texture) and pushes to the registry.
  TexturePublisher Recorder();

  tamrixcore::Engine& engine_ = runtime::Current().Get<tamrixcore::Engine>();
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu_;
  tamrixcore::ScenePtr scene_;
  tamrixcore::RenderTargetPtr mainTarget_, probeTarget_;
  tamrixcore::CameraPtr camera_;
  std::vector<std::pair<std::string, tamrixcore::TexturePtr>> published_;
};

}  // namespace glimmora::pages::cutter::testing
