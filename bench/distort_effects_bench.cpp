// "rgbseperate" (with its wrap switch: the scene texture clamped for the pass and put back) and
// "turbulentdisplace" at 1280x720, each on a camera of an engine scene through the GPU render device
// and the post-effect library, beside a raw EGL/GLES program with the same shaders (the library's
// materials assembled by the device's own shader assembler) doing the same GPU work: the picture
// drawn into a scratch target, copied to Original, then the one pass into the camera's target with
// the uniforms the effect writes. Each iteration waits for the GPU (glFinish); compare real time,
// engine against raw.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "bench_device.h"
#include "bench_runtime.h"
#include "platform/gpu/path_resolver.h"
#include "platform/tamrixcore/engine.h"
#include "post_effect_frame.h"
#include "raw_frames.h"
#include "raw_gles.h"
#include "raw_one_pass.h"
#include "runtime/runtime.h"

namespace glimmora::bench {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr const char* kBlit = "comm:documents/material/imageblit_forward.material";
constexpr const char* kRgbSeparate = "comm:documents/material/rgbseperate.material";
constexpr const char* kTurbulent = "comm:documents/material/turbulentdisplace.material";

// The parameters both sides use.
const maths::vector2 kOffsetR{0.01f, 0.0f};
const maths::vector2 kScaleG{1.02f, 1.02f};
constexpr float kAmount = 20.0f, kComplexity = 3.0f, kSize = 4.0f, kEvolution = 0.5f;

std::vector<std::uint8_t> Picture() {
  return PatternPicture(kWidth, kHeight);
}

// --- Through the engine ---

void RgbSeparateEngine(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  Composed(rt);
  PostEffectFrame frame(state, kWidth, kHeight);
  if (auto effect = frame.AddEffect("rgbseperate")) {
    effect->SetParameter("OffsetR", value::Value(kOffsetR));
    effect->SetParameter("ScaleG", value::Value(kScaleG));
  }
  frame.ShowPicture(kBlit, Picture());
  frame.Run();
}

void TurbulentDisplaceEngine(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  Composed(rt);
  PostEffectFrame frame(state, kWidth, kHeight);
  if (auto effect = frame.AddEffect("turbulentdisplace")) {
    effect->SetParameter("amount", value::Num(kAmount));
    effect->SetParameter("complexity", value::Num(kComplexity));
    effect->SetParameter("size", value::Num(kSize));
    effect->SetParameter("evolution", value::Num(kEvolution));
  }
  frame.ShowPicture(kBlit, Picture());
  frame.Run();
}

// --- The raw program ---

void RgbSeparateUniforms(GLuint program) {
  const auto pair = [program](const char* name, maths::vector2 v) {
    glUniform2f(glGetUniformLocation(program, name), v.x, v.y);
  };
  pair("UNIFORM_SCALE_R", {1, 1});
  pair("UNIFORM_SCALE_G", kScaleG);
  pair("UNIFORM_SCALE_B", {1, 1});
  pair("UNIFORM_OFFSET_R", kOffsetR);
  pair("UNIFORM_OFFSET_G", {0, 0});
  pair("UNIFORM_OFFSET_B", {0, 0});
  pair("UNIFORM_USE_BORDER", {1, 1});
}

// The scene texture's wraps set for the pass (clamp-to-border samples clamp to the edge on GLES 3)
// and its own put back after it, as the effect does; the scratch targets clamp to the edge.
void RgbSeparateWraps(GLuint scene, bool) {
  glBindTexture(GL_TEXTURE_2D, scene);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void RgbSeparateRaw(benchmark::State& state) {
  RunRawFrames<RawOnePass>(state, kWidth, kHeight, kBlit, kRgbSeparate, "TEXTURE_SCREEN", RgbSeparateUniforms,
                           RgbSeparateWraps);
}

void TurbulentDisplaceRaw(benchmark::State& state) {
  RunRawFrames<RawOnePass>(state, kWidth, kHeight, kBlit, kTurbulent, "TEXTURE_DIFFUSE", [](GLuint program) {
    glUniform1f(glGetUniformLocation(program, "AMOUNT"), kAmount);
    glUniform1f(glGetUniformLocation(program, "COMPLEXITY"), kComplexity);
    glUniform1f(glGetUniformLocation(program, "SIZE"), kSize * 0.01f);
    glUniform2f(glGetUniformLocation(program, "OFFSET"), 0.0f, 0.0f);
    glUniform1f(glGetUniformLocation(program, "EVOLUTION"), kEvolution);
  });
}

void BM_RgbSeparate_Engine(benchmark::State& state) {
  RgbSeparateEngine(state);
}
void BM_RgbSeparate_RawGles(benchmark::State& state) {
  RgbSeparateRaw(state);
}
void BM_TurbulentDisplace_Engine(benchmark::State& state) {
  TurbulentDisplaceEngine(state);
}
void BM_TurbulentDisplace_RawGles(benchmark::State& state) {
  TurbulentDisplaceRaw(state);
}
BENCHMARK(BM_RgbSeparate_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RgbSeparate_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TurbulentDisplace_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TurbulentDisplace_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::bench
