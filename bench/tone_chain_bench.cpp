// The tone effects at 1280x720: "adjustlevel", "hsladj", "tunes", "threshold" and "dither" chained
// on a camera of an engine scene through the GPU render device and the post-effect library, beside a
// raw EGL/GLES program with the same shaders (the library's materials assembled by the device's own
// shader assembler) doing the same GPU work: the picture drawn into a scratch target, copied to
// Original, then the five passes ping-ponging between two scratch targets with the uniforms the
// effects write, the last into the camera's target. Each iteration waits for the GPU (glFinish);
// compare real time, engine against raw.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <array>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench_device.h"
#include "bench_runtime.h"
#include "platform/gpu/image.h"
#include "platform/gpu/material_source.h"
#include "platform/gpu/path_resolver.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/material_text/material_definition.h"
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
constexpr const char* kNoise = "comm:documents/texture/material/black.png";
constexpr const char* kChain[] = {"adjustlevel", "hsladj", "tunes", "threshold", "dither"};

std::vector<std::uint8_t> Picture() {
  return PatternPicture(kWidth, kHeight);
}

// --- Through the engine ---

void ToneChainEngine(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  Composed(rt);
  PostEffectFrame frame(state, kWidth, kHeight);
  for (const char* name : kChain) frame.AddEffect(name);
  frame.ShowPicture(kBlit, Picture());
  frame.Run();
}

// --- The raw program ---

GLuint ProgramOf(const std::string& path) {
  return RawProgram(path, gpu::DefaultPathResolver());
}

// One pass of the chain: its material, the sampler of its input and the uniforms its effect writes.
struct RawPass {
  const char* material;
  const char* input;
  std::function<void(GLuint program)> uniforms;
};

void Set(GLuint program, const char* name, float x) {
  glUniform1f(glGetUniformLocation(program, name), x);
}
void Set(GLuint program, const char* name, float x, float y) {
  glUniform2f(glGetUniformLocation(program, name), x, y);
}
void Set(GLuint program, const char* name, float x, float y, float z) {
  glUniform3f(glGetUniformLocation(program, name), x, y, z);
}

class RawToneChain {
 public:
  RawToneChain() {
    if (!context_.ready()) return;
    blit_ = ProgramOf(kBlit);
    auto noise = gpu::LoadImageFile(gpu::DefaultPathResolver()(kNoise));
    if (!blit_ || !noise) return;
    for (size_t i = 0; i < passes_.size(); ++i)
      if (!(programs_[i] = ProgramOf(passes_[i].material))) return;
    picture_ = RawTexture(kWidth, kHeight, Picture().data());
    noise_ = RawTexture(noise->width, noise->height, noise->pixels.data(), GL_NEAREST);
    for (int i = 0; i < 4; ++i)
      targets_[i] = MakeRawTarget(kWidth, kHeight, i < 2);  // two scratch (with depth), Original, output
    quad_ = MakeRawQuad();
    ready_ = true;
  }
  ~RawToneChain() {
    if (!context_.MakeCurrent()) return;
    for (const RawTarget& t : targets_) DeleteRawTarget(t);
    glDeleteTextures(1, &picture_);
    glDeleteTextures(1, &noise_);
    DeleteRawQuad(quad_);
    glDeleteProgram(blit_);
    for (GLuint program : programs_) glDeleteProgram(program);
  }
  RawToneChain(const RawToneChain&) = delete;
  RawToneChain& operator=(const RawToneChain&) = delete;
  bool ready() const { return ready_; }

  void Frame() {
    glViewport(0, 0, kWidth, kHeight);
    Pass(targets_[0], blit_, "TEXTURE_DIFFUSE", picture_);            // the camera's rendering
    Pass(targets_[2], blit_, "TEXTURE_DIFFUSE", targets_[0].colour);  // Original
    int current = 0;
    const int passes = static_cast<int>(passes_.size());
    for (int i = 0; i < passes; ++i) {
      const int output = i + 1 == passes ? 3 : 1 - current;
      glUseProgram(programs_[i]);
      passes_[i].uniforms(programs_[i]);
      Pass(targets_[output], programs_[i], passes_[i].input, targets_[current].colour);
      current = output;
    }
    glFinish();
  }

 private:
  void Pass(const RawTarget& target, GLuint program, const char* sampler, GLuint input) {
    RawQuadPass(target, quad_, program, sampler, input);
  }

  RawGlesContext context_;  // first: current while the rest is made
  GLuint blit_ = 0, picture_ = 0, noise_ = 0;
  RawQuad quad_;
  // The chain's passes with the values its effects write by default (dither: its first offsets).
  std::array<RawPass, 5> passes_{{
      {"comm:documents/shaders/posteffect/leveladjust.material", "_MainTex",
       [](GLuint p) {
         Set(p, "_Input", 0, 1, 255);
         Set(p, "_Output", 0, 255);
       }},
      {"comm:documents/material/hsladj.material", "TEXTURE_DIFFUSE",
       [](GLuint p) {
         Set(p, "HSLADJ_HUE", 0);
         Set(p, "HSLADJ_SAT", 0);
         Set(p, "HSLADJ_LUM", 0);
       }},
      {"comm:documents/material/tunes.material", "TEXTURE_DIFFUSE",
       [](GLuint p) {
         Set(p, "COLOR_DARK", 1, 0, 0);
         Set(p, "COLOR_MIDDLE", 0, 1, 0);
         Set(p, "COLOR_LIGHT", 0, 0, 1);
         Set(p, "BLEND_FACTOR", 1);
         Set(p, "POST_EFFECT_ALPHA", 1);
       }},
      {"comm:documents/shaders/posteffect/threshold.material", "_MainTex",
       [](GLuint p) {
         Set(p, "_Threshold", 128 / 255.0f);
         Set(p, "POST_EFFECT_ALPHA", 1);
       }},
      {"comm:documents/material/unity_bloom/FinalPass.material", "_MainTex",
       [this](GLuint p) {
         glUniform4f(glGetUniformLocation(p, "_Dithering_Coords"), kWidth / 64.0f, kHeight / 64.0f,
                     0.7993620f, 0.3990810f);
         glActiveTexture(GL_TEXTURE1);
         glBindTexture(GL_TEXTURE_2D, noise_);
         glUniform1i(glGetUniformLocation(p, "_DitheringTex"), 1);
       }},
  }};
  std::array<GLuint, 5> programs_{};
  std::array<RawTarget, 4> targets_{};
  bool ready_ = false;
};

void ToneChainRaw(benchmark::State& state) {
  RunRawFrames<RawToneChain>(state);
}

void BM_ToneChain_Engine(benchmark::State& state) {
  ToneChainEngine(state);
}
void BM_ToneChain_RawGles(benchmark::State& state) {
  ToneChainRaw(state);
}
BENCHMARK(BM_ToneChain_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ToneChain_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::bench
