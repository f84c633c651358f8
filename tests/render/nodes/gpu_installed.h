#pragma once
// The GPU device installed as the engine's render device for one test, taken out again however the
// test ends.
#include <memory>

#include "platform/gpu_engine/gpu_render_device.h"

namespace glimmora::render {

struct GpuInstalled {
  explicit GpuInstalled(gpu::IDevice& device) : gpu(gpu_engine::GpuRenderDevice::Install(device)) {}
  ~GpuInstalled() { gpu_engine::GpuRenderDevice::Uninstall(); }
  GpuInstalled(const GpuInstalled&) = delete;
  GpuInstalled& operator=(const GpuInstalled&) = delete;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu;
};

}  // namespace glimmora::render
