#pragma once
// The benchmark process's one headless GLES device (llvmpipe on CI machines), made on first use and
// current again on every fetch; null where none can be made. The GPU benchmarks share it, so that
// the process holds one context and one shader cache.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/gpu/gles_device.h"

namespace glimmora::bench {

inline gpu::GlesDevice* SharedDevice() {
  static std::unique_ptr<gpu::GlesDevice> device = gpu::GlesDevice::CreateHeadless();
  if (device) device->MakeCurrent();
  return device.get();
}

// The shared device, or null with the benchmark skipped.
inline gpu::GlesDevice* DeviceOrSkip(benchmark::State& state) {
  gpu::GlesDevice* device = SharedDevice();
  if (!device) state.SkipWithError("no headless device");
  return device;
}

// A target of a fixed size that does not follow the view.
inline gpu::RenderTargetHandle FixedTarget(gpu::GlesDevice& device, int width, int height) {
  gpu::RenderTargetDesc desc;
  desc.width = width;
  desc.height = height;
  desc.resize_with_view = false;
  return device.CreateRenderTarget(desc);
}

}  // namespace glimmora::bench
