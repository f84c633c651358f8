// "smooth" at 1280x720 on a camera of an engine scene through the GPU render device and the
// post-effect library, beside a raw EGL/GLES program with the same shaders (the library's blur, high
// pass, skin test and blend materials assembled by the device's own shader assembler) doing the same
// GPU work: the picture drawn into a scratch target (the engine makes no copy of Original for an
// effect that only reads Scene, so neither does the raw program), then the nine passes
// (frame blur across and down, high pass, its blur across and down, skin test, mask blur across and
// down, blend into the output). Each iteration waits for the GPU (glFinish); compare real time,
// engine against raw.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <array>

#include "bench_runtime.h"
#include "platform/gpu/path_resolver.h"
#include "post_effect_frame.h"
#include "raw_frames.h"
#include "raw_gles.h"
#include "runtime/runtime.h"

namespace glimmora::bench {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr const char* kBlit = "comm:documents/material/imageblit_forward.material";
constexpr const char* kBlur = "comm:documents/material/gaussianblur.material";
constexpr const char* kHighPass = "comm:documents/material/highpass.material";
constexpr const char* kSkin = "comm:documents/material/skindetect.material";
constexpr const char* kBlend = "comm:documents/material/smoothblend.material";

void SmoothEngine(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  Composed(rt);
  PostEffectFrame frame(state, kWidth, kHeight);
  frame.AddEffect("smooth");
  frame.ShowPicture(kBlit, PatternPicture(kWidth, kHeight));
  frame.Run();
}

class RawSmooth {
 public:
  RawSmooth() {
    if (!context_.ready()) return;
    blit_ = RawProgram(kBlit, gpu::DefaultPathResolver());
    blur_ = RawProgram(kBlur, gpu::DefaultPathResolver());
    highPass_ = RawProgram(kHighPass, gpu::DefaultPathResolver());
    skin_ = RawProgram(kSkin, gpu::DefaultPathResolver());
    blend_ = RawProgram(kBlend, gpu::DefaultPathResolver());
    if (!blit_ || !blur_ || !highPass_ || !skin_ || !blend_) return;
    picture_ = RawTexture(kWidth, kHeight, PatternPicture(kWidth, kHeight).data());
    for (RawTarget& target : targets_) target = MakeRawTarget(kWidth, kHeight);
    quad_ = MakeRawQuad();
    glUseProgram(blend_);
    glUniform1f(glGetUniformLocation(blend_, "UNIFORM_INTENSITY"), 1.0f);
    ready_ = true;
  }
  ~RawSmooth() {
    if (!context_.MakeCurrent()) return;
    for (const RawTarget& t : targets_) DeleteRawTarget(t);
    glDeleteTextures(1, &picture_);
    DeleteRawQuad(quad_);
    for (GLuint program : {blit_, blur_, highPass_, skin_, blend_}) glDeleteProgram(program);
  }
  RawSmooth(const RawSmooth&) = delete;
  RawSmooth& operator=(const RawSmooth&) = delete;
  bool ready() const { return ready_; }

  void Frame() {
    glViewport(0, 0, kWidth, kHeight);
    RawQuadPass(targets_[kScene], quad_, blit_, "TEXTURE_DIFFUSE", picture_);
    const GLuint scene = targets_[kScene].colour;
    Blur(scene, kBlurred, 5.0f);
    glUseProgram(highPass_);
    Bind(highPass_, "TEXTURE_ORIGIN", 1, scene);
    RawQuadPass(targets_[kHighPassed], quad_, highPass_, "TEXTURE_DIFFUSE", targets_[kBlurred].colour);
    Blur(targets_[kHighPassed].colour, kDetail, 5.0f);
    RawQuadPass(targets_[kMask], quad_, skin_, "TEXTURE_DIFFUSE", scene);
    Blur(targets_[kMask].colour, kMask, 2.0f);
    glUseProgram(blend_);
    Bind(blend_, "TEXTURE_ORIGIN", 1, scene);
    Bind(blend_, "TEXTURE_BLUR", 2, targets_[kBlurred].colour);
    Bind(blend_, "TEXTURE_MASK", 3, targets_[kMask].colour);
    RawQuadPass(targets_[kOutput], quad_, blend_, "TEXTURE_DIFFUSE", targets_[kDetail].colour);
    glFinish();
  }

 private:
  enum Target { kScene, kAcross, kBlurred, kHighPassed, kDetail, kMask, kOutput, kTargets };
  static void Bind(GLuint program, const char* sampler, int unit, GLuint texture) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(glGetUniformLocation(program, sampler), unit);
  }
  // Across into the shared middle target, then down into `into`.
  void Blur(GLuint input, int into, float pixels) {
    glUseProgram(blur_);
    glUniform2f(glGetUniformLocation(blur_, "GAUSSIAN_STEP"), pixels / kWidth, 0.0f);
    RawQuadPass(targets_[kAcross], quad_, blur_, "TEXTURE_DIFFUSE", input);
    glUniform2f(glGetUniformLocation(blur_, "GAUSSIAN_STEP"), 0.0f, pixels / kHeight);
    RawQuadPass(targets_[into], quad_, blur_, "TEXTURE_DIFFUSE", targets_[kAcross].colour);
  }

  RawGlesContext context_;  // first: current while the rest is made
  GLuint blit_ = 0, blur_ = 0, highPass_ = 0, skin_ = 0, blend_ = 0, picture_ = 0;
  RawQuad quad_;
  std::array<RawTarget, kTargets> targets_{};
  bool ready_ = false;
};

void BM_Smooth_Engine(benchmark::State& state) {
  SmoothEngine(state);
}
void BM_Smooth_RawGles(benchmark::State& state) {
  RunRawFrames<RawSmooth>(state);
}
BENCHMARK(BM_Smooth_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Smooth_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::bench
