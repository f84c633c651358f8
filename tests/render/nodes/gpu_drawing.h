#pragma once
// What the wrappers' pixel tests share: the GPU device installed as the engine's render device for one
// test (taken out again however the test ends), and an active orthographic camera over [-1, 1] that
// draws one sequence into a square target.
#include <memory>

#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "render/nodes/camera_node.h"

namespace glimmora::render {

struct GpuInstalled {
  explicit GpuInstalled(gpu::IDevice& device) : gpu(gpu_engine::GpuRenderDevice::Install(device)) {}
  ~GpuInstalled() { gpu_engine::GpuRenderDevice::Uninstall(); }
  GpuInstalled(const GpuInstalled&) = delete;
  GpuInstalled& operator=(const GpuInstalled&) = delete;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu;
};

inline std::unique_ptr<CameraNode> TargetCamera(const tamrixcore::RenderTargetPtr& target, int size,
                                                int sequence) {
  auto camera =
      std::make_unique<CameraNode>(maths::vector2(static_cast<float>(size), static_cast<float>(size)));
  camera->CreateOrthographiProjection(0.1f, 10.0f);
  camera->AttachRenderTarget(target);
  camera->SetSequence(sequence);
  camera->SetClearColor({0, 0, 0, 1});
  camera->Activate();
  return camera;
}

}  // namespace glimmora::render
