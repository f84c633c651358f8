// The last effect of a camera fills the camera's target: a host's frame buffer (which cannot be
// sampled) as well as a target of its own. "fastblur" reads its Output back from its second pass on,
// so on a host's frame buffer it draws into a scratch target that the frame copies into the host's:
// the picture blurred as the formula gives it, never black, whatever the blurriness.
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "effect_fixture.h"
#include "platform/tamrixcore/metadata.h"
#include "posteffect/blur/step_schedule.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/host_gl.h"
#include "testing/image_compare.h"

namespace glimmora::posteffect::testing {
namespace {

// Squares of 8 pixels, each of its own colour, opaque.
gpu::Image Squares() {
  gpu::Image image = gpu::MakeImage(kSize, kSize, 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      uint8_t* p = image.at(x, y);
      const int sx = x / 8, sy = y / 8;
      p[0] = static_cast<uint8_t>((sx * 37 + sy * 11) % 256);
      p[1] = static_cast<uint8_t>(((sx + sy) % 2) * 200 + 20);
      p[2] = static_cast<uint8_t>((sy * 53) % 256);
      p[3] = 255;
    }
  return image;
}

// One direction of the 9-tap Gaussian with taps `step` pixels apart, edges clamped, each channel
// stored as a byte after the pass (the picture lies in 8-bit targets between passes); opaque.
gpu::Image Gaussian(const gpu::Image& in, int step, bool across) {
  constexpr std::array<double, 5> kWeights = {0.2270270270, 0.1945945946, 0.1216216216, 0.0540540541,
                                              0.0162162162};
  gpu::Image out = in;
  for (int y = 0; y < in.height; ++y)
    for (int x = 0; x < in.width; ++x)
      for (int c = 0; c < 3; ++c) {
        double sum = 0;
        for (int i = -4; i <= 4; ++i) {
          const int sx = across ? std::clamp(x + i * step, 0, in.width - 1) : x;
          const int sy = across ? y : std::clamp(y + i * step, 0, in.height - 1);
          sum += kWeights[static_cast<size_t>(std::abs(i))] * in.at(sx, sy)[c];
        }
        out.at(x, y)[c] = static_cast<uint8_t>(std::clamp(std::lround(sum), 0L, 255L));
        out.at(x, y)[3] = 255;
      }
  return out;
}

// fastblur with both directions: n = max(ceil(b / 4), 1) pairs, pass p's step 4 * max(b / 4 - p + 1, 0)
// pixels, each pair across then down.
gpu::Image FastBlurred(const gpu::Image& picture, float blurriness) {
  const float scaled = blurriness * BLURRINESS_SCALER;
  const int passes = std::max(static_cast<int>(std::ceil(scaled)), 1);
  gpu::Image image = picture;
  for (int pass = 1; pass <= passes; ++pass) {
    const int step =
        static_cast<int>(std::lround(4.0f * std::max(scaled - static_cast<float>(pass) + 1.0f, 0.0f)));
    image = Gaussian(Gaussian(image, step, true), step, false);
  }
  return image;
}

class LastEffectOutput : public EffectTest {
 protected:
  gpu::Image Picture() const override { return Squares(); }
  void TearDown() override {
    EffectTest::TearDown();
    if (host_.framebuffer) glimmora::testing::DeleteHostFrameBuffer(host_);
  }
  // The camera draws into a host's frame buffer from now on.
  void DrawIntoAHostFrameBuffer() {
    host_ = glimmora::testing::BindHostFrameBuffer(kSize, kSize);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    auto target = std::make_shared<tamrixcore::RenderTargetEntity>();
    target->PushMetadata(std::make_shared<tamrixcore::RenderTargetResourceMetadata>(
        tamrixcore::RT_RENDER_TARGET_MAIN, maths::vector2(kSize, kSize), host_.framebuffer));
    target->MakeTextureAttachment(tamrixcore::TA_COLOR_0);
    ASSERT_TRUE(target->CreateResource());
    camera_->AttachRenderTarget(target);
    hostTarget_ = target;
  }
  // A frame, read back from the host's frame buffer (rows from the top).
  gpu::Image HostFrame() {
    engine_.GetFramework().Draw();
    EXPECT_TRUE(gpu_->LastFrameDrawn());
    gpu::Image image = gpu::MakeImage(kSize, kSize, 4);
    glBindFramebuffer(GL_FRAMEBUFFER, host_.framebuffer);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gpu::Image upright = image;
    for (int y = 0; y < kSize; ++y)
      std::copy(image.at(0, kSize - 1 - y), image.at(0, kSize - 1 - y) + kSize * 4, upright.at(0, y));
    return upright;
  }

  glimmora::testing::HostFrameBuffer host_;
  tamrixcore::RenderTargetPtr hostTarget_;
};

TEST_F(LastEffectOutput, FastBlurIntoAHostFrameBufferBlursAsTheFormulaSaysAtEveryBlurriness) {
  GLIMMORA_SKIP_WITHOUT_GPU(glimmora::testing::SharedDeviceIfAny(), "the blurred picture");
  DrawIntoAHostFrameBuffer();
  tamrixcore::PostEffectPtr blur = Effect("comm:script/tamrixengine/posteffect/fastblur");
  // One pass (2), three passes (10, as the templates use), four passes (16).
  for (float blurriness : {2.0f, 10.0f, 16.0f}) {
    SCOPED_TRACE("Blurriness " + std::to_string(blurriness));
    blur->SetParameter("Blurriness", value::Value::number(blurriness));
    EXPECT_TRUE(
        glimmora::testing::ImagesMatch(HostFrame(), FastBlurred(Squares(), blurriness), 2,
                                       "fastblur_host_" + std::to_string(static_cast<int>(blurriness))));
  }
}

TEST_F(LastEffectOutput, FastBlurIntoATargetOfItsOwnBlursTheSame) {
  GLIMMORA_SKIP_WITHOUT_GPU(glimmora::testing::SharedDeviceIfAny(), "the blurred picture");
  tamrixcore::PostEffectPtr blur = Effect("comm:script/tamrixengine/posteffect/fastblur");
  blur->SetParameter("Blurriness", value::Value::number(10.0));
  EXPECT_TRUE(
      glimmora::testing::ImagesMatch(Frame(), FastBlurred(Squares(), 10.0f), 2, "fastblur_target_10"));
}

}  // namespace
}  // namespace glimmora::posteffect::testing
