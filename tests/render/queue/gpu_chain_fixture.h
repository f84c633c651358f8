#pragma once
// The render queue drawn on the GPU device into a host target of its own, at a square view: the
// chain as the camera entry runs it, read back from the host's target. Skips when no EGL device can
// be made on the machine.
#include <gtest/gtest.h>

#include <memory>

#include "platform/gpu/gles_device.h"
#include "platform/gpu/image.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/metadata.h"
#include "queue_fixture.h"
#include "testing/gpu_device.h"

namespace glimmora::render {

class GpuChainTest : public ChainTest {
 protected:
  static constexpr int kSize = 64;

  void SetUp() override {
    ChainTest::SetUp();
    device = testing::SharedDeviceIfAny();
    GLIMMORA_SKIP_WITHOUT_GPU(device, "the pixels are");
    gpu = gpu_engine::GpuRenderDevice::Install(*device);
    ASSERT_TRUE(engine.GetFramework().SetResolution({kSize, kSize}));
    StartChainIntoHost();
  }
  void TearDown() override {
    ChainTest::TearDown();
    if (gpu) gpu_engine::GpuRenderDevice::Uninstall();
    gpu.reset();
  }

  // A quad that copies the image over the whole picture.
  std::shared_ptr<QuadNode> Textured(const gpu::Image& image, std::optional<double> order = std::nullopt) {
    auto quad = Quad(order);
    // The main camera's focal length is the view's side (kSize pixels): two units in front of it
    // its view spans [-1, 1], as the quad does.
    quad->SetLocalPosition(0.0f, 0.0f, -2.0f);
    auto texture = std::make_shared<tamrixcore::TextureBufferMetadata>(
        maths::vector2(image.width, image.height), image.pixels);
    EXPECT_TRUE(quad->render->PushMetadata(Slot("TEXTURE_DIFFUSE"), texture));
    return quad;
  }

  // Draws a frame and reads the host's target back.
  gpu::Image Output() {
    engine.GetFramework().Draw();
    EXPECT_TRUE(gpu->LastFrameDrawn());
    auto image = device->ReadPixels(gpu->TargetOf(*host));
    return image ? *image : gpu::Image{};
  }
  // What an engine target holds after the last frame.
  gpu::Image Read(const tamrixcore::RenderTargetEntity& target) {
    auto image = device->ReadPixels(gpu->TargetOf(target));
    return image ? *image : gpu::Image{};
  }

  gpu::GlesDevice* device = nullptr;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu;
};

}  // namespace glimmora::render
