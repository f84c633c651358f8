#pragma once
// The queue's output on the GPU for the detection sources' pixel tests: the engine's GPU device
// installed over the shared EGL device, a square host render target as the queue's output, and the
// drawn frame read back.
#include <memory>

#include "platform/gpu/gles_device.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "render/queue/render_queue.h"

namespace glimmora::detection_sources::testing {

class GpuOutput {
 public:
  // False when no EGL device can be made (the caller skips).
  bool Install(int size);
  // After the queue is initialised: the host target becomes its output.
  void Attach(render::RenderQueue& queue);
  ~GpuOutput();
  // Draws the frame and reads the host target back.
  gpu::Image Draw();

 private:
  gpu::GlesDevice* device_ = nullptr;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu_;
  tamrixcore::RenderTargetPtr host_;
  int size_ = 0;
};

}  // namespace glimmora::detection_sources::testing
