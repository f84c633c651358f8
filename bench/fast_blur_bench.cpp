// "fastblur" at 1280x720 with Blurriness 10 (three pairs of Gaussian passes, steps 10, 6 and 2
// pixels: six passes) on a camera of an engine scene through the GPU render device and the
// post-effect library, beside a raw EGL/GLES program with the same shader (the library's Gaussian
// material assembled by the device's own shader assembler) doing the same GPU work: the picture
// drawn into a scratch target, copied to Original, then the six passes (x into a scratch target, y
// into the camera's target, the next pair reading the camera's target) with the steps the effect
// writes. Each iteration waits for the GPU (glFinish); compare real time, engine against raw.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "bench_device.h"
#include "bench_runtime.h"
#include "platform/gpu/image.h"
#include "platform/gpu/material_source.h"
#include "platform/gpu/path_resolver.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_component.h"
#include "post_effect_frame.h"
#include "raw_frames.h"
#include "raw_gles.h"
#include "runtime/runtime.h"

namespace glimmora::bench {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr const char* kBlit = "comm:documents/material/imageblit_forward.material";
constexpr const char* kGaussian = "comm:documents/material/gaussianblur.material";
constexpr float kBlurriness = 10.0f;
constexpr std::array<float, 3> kSteps = {10.0f, 6.0f, 2.0f};

std::vector<std::uint8_t> Picture() {
  return PatternPicture(kWidth, kHeight);
}

// --- Through the engine ---

void FastBlurEngine(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  Composed(rt);
  PostEffectFrame frame(state, kWidth, kHeight);
  if (auto effect = frame.AddEffect("fastblur"))
    effect->SetParameter("Blurriness", value::Value::number(kBlurriness));
  frame.ShowPicture(kBlit, Picture());
  frame.Run();
}

// --- The raw program ---

class RawFastBlur {
 public:
  RawFastBlur() {
    if (!context_.ready()) return;
    blit_ = RawProgram(kBlit, gpu::DefaultPathResolver());
    blur_ = RawProgram(kGaussian, gpu::DefaultPathResolver());
    if (!blit_ || !blur_) return;
    picture_ = RawTexture(kWidth, kHeight, Picture().data());
    for (int i = 0; i < 4; ++i)
      targets_[i] = MakeRawTarget(kWidth, kHeight);  // scene, Original, output, scratch
    quad_ = MakeRawQuad();
    ready_ = true;
  }
  ~RawFastBlur() {
    if (!context_.MakeCurrent()) return;
    for (const RawTarget& t : targets_) DeleteRawTarget(t);
    glDeleteTextures(1, &picture_);
    DeleteRawQuad(quad_);
    glDeleteProgram(blit_);
    glDeleteProgram(blur_);
  }
  RawFastBlur(const RawFastBlur&) = delete;
  RawFastBlur& operator=(const RawFastBlur&) = delete;
  bool ready() const { return ready_; }

  void Frame() {
    glViewport(0, 0, kWidth, kHeight);
    RawQuadPass(targets_[0], quad_, blit_, "TEXTURE_DIFFUSE", picture_);            // the camera's rendering
    RawQuadPass(targets_[1], quad_, blit_, "TEXTURE_DIFFUSE", targets_[0].colour);  // Original
    glUseProgram(blur_);
    glUniform1f(glGetUniformLocation(blur_, "POST_EFFECT_ALPHA"), 1.0f);
    const GLint step = glGetUniformLocation(blur_, "GAUSSIAN_STEP");
    GLuint input = targets_[0].colour;
    for (float pixels : kSteps) {
      glUseProgram(blur_);
      glUniform2f(step, pixels / kWidth, 0.0f);
      RawQuadPass(targets_[3], quad_, blur_, "TEXTURE_DIFFUSE", input);
      glUseProgram(blur_);
      glUniform2f(step, 0.0f, pixels / kHeight);
      RawQuadPass(targets_[2], quad_, blur_, "TEXTURE_DIFFUSE", targets_[3].colour);
      input = targets_[2].colour;
    }
    glFinish();
  }

 private:
  RawGlesContext context_;  // first: current while the rest is made
  GLuint blit_ = 0, blur_ = 0, picture_ = 0;
  RawQuad quad_;
  std::array<RawTarget, 4> targets_{};
  bool ready_ = false;
};

void FastBlurRaw(benchmark::State& state) {
  RunRawFrames<RawFastBlur>(state);
}

void BM_FastBlur_Engine(benchmark::State& state) {
  FastBlurEngine(state);
}
void BM_FastBlur_RawGles(benchmark::State& state) {
  FastBlurRaw(state);
}
BENCHMARK(BM_FastBlur_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FastBlur_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::bench
