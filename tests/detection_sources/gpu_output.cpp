/*
 * Points the engine's drawing at the shared GPU device and a square render target, so that a test
 * can draw a frame and check its pixels. Install comes first and keeps the device and side length
 * that Attach and Draw use. Attach then builds the target and makes its colour attachment the
 * queue's output, and Draw runs the engine's framework before reading that same target back.
 */
#include "gpu_output.h"

#include <gtest/gtest.h>

#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "runtime/runtime.h"
#include "testing/gpu_device.h"

namespace glimmora::detection_sources::testing {

bool GpuOutput::Install(int size) {
  device_ = glimmora::testing::SharedDeviceIfAny();
  if (!device_) return false;
  size_ = size;
  gpu_ = gpu_engine::GpuRenderDevice::Install(*device_);
  tamrixcore::Framework& framework = runtime::Current().Get<tamrixcore::Engine>().GetFramework();
  EXPECT_TRUE(framework.SetResolution({static_cast<float>(size), static_cast<float>(size)}));
  return true;
}

void GpuOutput::Attach(render::RenderQueue& queue) {
  const maths::vector2 extent(static_cast<float>(size_), static_cast<float>(size_));
  host_ = std::make_shared<tamrixcore::RenderTargetEntity>();
  host_->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(
      tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE, maths::vector4(0, 0, extent.x, extent.y),
      extent));
  host_->PushMetadata(std::make_shared<tamrixcore::ColorRenderBufferMetadata>(extent));
  ASSERT_TRUE(host_->CreateResource());
  queue.SetOutputRenderTarget(host_, host_->GetAttachment(tamrixcore::TA_COLOR_0));
}

GpuOutput::~GpuOutput() {
  // gpu_ stays empty when Install found no device, so a skipped test uninstalls nothing.
  if (gpu_) gpu_engine::GpuRenderDevice::Uninstall();
}

gpu::Image GpuOutput::Draw() {
  runtime::Current().Get<tamrixcore::Engine>().GetFramework().Draw();
  EXPECT_TRUE(gpu_->LastFrameDrawn());
  auto image = device_->ReadPixels(gpu_->TargetOf(*host_));
  return image ? *image : gpu::Image{};
}

}  // namespace glimmora::detection_sources::testing
