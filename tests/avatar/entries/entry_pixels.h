#pragma once
// What the pixel tests of the avatar test entries share: the headless GPU device installed for the
// test (skipped without one) with the framework at the pages' 270 x 480, and where the entries' main
// camera, at (0, 1, eyeZ) looking down -z with a vertical field of 60 degrees, shows a point.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "maths/maths.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "testing/gpu_device.h"

namespace glimmora::avatar::entries {

template <class Fixture>
class OnTheDevice : public Fixture {
 protected:
  static constexpr int kWidth = 270, kHeight = 480;

  void SetUp() override {
    Fixture::SetUp();
    device = ::glimmora::testing::SharedDeviceIfAny();
    GLIMMORA_SKIP_WITHOUT_GPU(device, "the entry's pixels");
    gpu = gpu_engine::GpuRenderDevice::Install(*device);
    ASSERT_TRUE(this->Framework().SetResolution({kWidth, kHeight}));
  }
  void TearDown() override {
    if (gpu) gpu_engine::GpuRenderDevice::Uninstall();
  }

  // An off-screen target of the pages' size with one colour attachment, attached to the entry's main
  // camera; null when it cannot be made.
  std::shared_ptr<tamrixcore::RenderTargetEntity> MainCameraTarget() {
    auto target = std::make_shared<tamrixcore::RenderTargetEntity>();
    target->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(
        tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE, this->Framework().GetViewport(),
        maths::vector2(kWidth, kHeight)));
    target->MakeTextureAttachment(tamrixcore::TA_COLOR_0);
    if (!target->CreateResource()) return nullptr;
    this->entry->maincamera->AttachRenderTarget(target);
    return target;
  }

  static maths::vector2 MainCameraPixel(const maths::vector3& p, float eyeZ) {
    const float t = std::tan(3.14159265f / 6.0f), aspect = static_cast<float>(kWidth) / kHeight;
    const float d = eyeZ - p.z;
    return {(p.x / (d * t * aspect) + 1.0f) * kWidth / 2.0f,
            (1.0f - (p.y - 1.0f) / (d * t)) * kHeight / 2.0f};
  }

  gpu::GlesDevice* device = nullptr;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu;
};

}  // namespace glimmora::avatar::entries
