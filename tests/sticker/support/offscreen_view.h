#pragma once
// The sticker system's pixel tests draw through one orthographic camera (the view spans -1..1 on both
// axes) into an engine target of their own, cleared to magenta, which no model colour matches.
#include <cstdint>
#include <memory>

#include "platform/gpu/gles_device.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "render/nodes/camera_node.h"
#include "runtime/runtime.h"
#include "testing/engine_scene.h"

namespace glimmora::sticker::testing {

class OffscreenView {
 public:
  // The framework is set to the size; the camera draws at the sequence and is active.
  OffscreenView(int size, int sequence)
      : target(::glimmora::testing::EngineTarget(size, size)), camera(maths::vector2(size, size)) {
    runtime::Current().Get<tamrixcore::Engine>().GetFramework().SetResolution({size, size});
    camera.CreateOrthographiProjection(0.1f, 10.0f);
    camera.AttachRenderTarget(target);
    camera.SetSequence(sequence);
    camera.SetClearColor({1, 0, 1, 1});
    camera.Activate();
  }
  ~OffscreenView() { camera.Destroy(); }
  OffscreenView(const OffscreenView&) = delete;
  OffscreenView& operator=(const OffscreenView&) = delete;

  // Draws a frame and reads the target back (an empty image when it cannot be read).
  gpu::Image Frame(gpu::GlesDevice& device, gpu_engine::GpuRenderDevice& gpu) const {
    runtime::Current().Get<tamrixcore::Engine>().GetFramework().Draw();
    return device.ReadPixels(gpu.TargetOf(*target)).value_or(gpu::Image{});
  }

  static bool IsClearColour(const gpu::Image& image, int x, int y) {
    const std::uint8_t* p = image.at(x, y);
    return p[0] == 255 && p[1] == 0 && p[2] == 255;
  }

  tamrixcore::RenderTargetPtr target;
  render::CameraNode camera;
};

}  // namespace glimmora::sticker::testing
