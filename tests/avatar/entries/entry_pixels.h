#pragma once
// What the pixel tests of the avatar test entries share: the headless GPU device installed for the
// test (skipped without one) with the framework at the pages' 270 x 480, and where the entries' main
// camera, at (0, 1, eyeZ) looking down -z with a vertical field of 60 degrees, shows a point.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "maths/maths.h"
#include "platform/gpu_engine/gpu_render_device.h"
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
