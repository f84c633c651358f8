// The look-up-table effect at 1280x720: one "lut" pass, and a chain of four, on a camera of an engine
// scene through the GPU render device and the post-effect library, beside a raw EGL/GLES program
// with the same shaders (the library's materials assembled by the device's own shader assembler)
// doing the same GPU work: the picture drawn into a scratch target, copied to Original, then the
// passes ping-ponging between two scratch targets, the last into the camera's target. Each iteration
// waits for the GPU (glFinish); compare real time, engine against raw, at the same pass count.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <array>
#include <fstream>
#include <memory>
#include <optional>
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
#include "raw_gles.h"
#include "runtime/runtime.h"

namespace glimmora::bench {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr const char* kBlit = "comm:documents/material/imageblit_forward.material";
constexpr const char* kLutMaterial = "comm:documents/material/lut.material";
constexpr const char* kLutTable = "comm:documents/texture/posteffect/lut.png";

std::vector<std::uint8_t> Picture() {
  return PatternPicture(kWidth, kHeight);
}

// --- Through the engine ---

void LutChainEngine(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  Composed(rt);
  PostEffectFrame frame(state, kWidth, kHeight);
  for (int64_t i = 0; i < state.range(0); ++i) frame.AddEffect("lut");
  frame.ShowPicture(kBlit, Picture());
  frame.Run();
}

// --- The raw program ---

GLuint ProgramOf(const std::string& path) {
  return RawProgram(path, gpu::DefaultPathResolver());
}

class RawLutChain {
 public:
  RawLutChain() {
    if (!context_.ready()) return;
    blit_ = ProgramOf(kBlit);
    lut_ = ProgramOf(kLutMaterial);
    auto table = gpu::LoadImageFile(gpu::DefaultPathResolver()(kLutTable));
    if (!blit_ || !lut_ || !table) return;
    picture_ = RawTexture(kWidth, kHeight, Picture().data());
    table_ = RawTexture(table->width, table->height, table->pixels.data(), GL_NEAREST);
    for (int i = 0; i < 4; ++i)
      targets_[i] = MakeRawTarget(kWidth, kHeight, i < 2);  // two scratch (with depth), Original, output
    quad_ = MakeRawQuad();
    ready_ = true;
  }
  ~RawLutChain() {
    if (!context_.MakeCurrent()) return;
    for (const RawTarget& t : targets_) DeleteRawTarget(t);
    glDeleteTextures(1, &picture_);
    glDeleteTextures(1, &table_);
    DeleteRawQuad(quad_);
    glDeleteProgram(blit_);
    glDeleteProgram(lut_);
  }
  RawLutChain(const RawLutChain&) = delete;
  RawLutChain& operator=(const RawLutChain&) = delete;
  bool ready() const { return ready_; }

  void Frame(int passes) {
    glViewport(0, 0, kWidth, kHeight);
    Pass(targets_[0], blit_, picture_);            // the camera's rendering
    Pass(targets_[2], blit_, targets_[0].colour);  // Original
    int current = 0;
    for (int i = 0; i < passes; ++i) {
      const int output = i + 1 == passes ? 3 : 1 - current;
      glUseProgram(lut_);
      Uniform(lut_, "POST_EFFECT_ALPHA", 1.0f);
      Uniform(lut_, "ALPHA_FACTOR", 1.0f);
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, table_);
      glUniform1i(glGetUniformLocation(lut_, "LOOKUPTABLE"), 1);
      Pass(targets_[output], lut_, targets_[current].colour);
      current = output;
    }
    glFinish();
  }

 private:
  static void Uniform(GLuint program, const char* name, float value) {
    glUniform1f(glGetUniformLocation(program, name), value);
  }
  void Pass(const RawTarget& target, GLuint program, GLuint input) {
    RawQuadPass(target, quad_, program, "TEXTURE_DIFFUSE", input);
  }

  RawGlesContext context_;  // first: current while the rest is made
  GLuint blit_ = 0, lut_ = 0, picture_ = 0, table_ = 0;
  RawQuad quad_;
  std::array<RawTarget, 4> targets_{};
  bool ready_ = false;
};

void LutChainRaw(benchmark::State& state) {
  runtime::OwnedRuntime rt;  // the shader assembler logs through the current runtime
  Composed(rt);
  RawLutChain raw;
  if (!raw.ready()) {
    state.SkipWithError("no raw EGL context or program");
    return;
  }
  const int passes = static_cast<int>(state.range(0));
  raw.Frame(passes);
  for (auto _ : state) raw.Frame(passes);
}

void BM_LutPasses_Engine(benchmark::State& state) {
  LutChainEngine(state);
}
void BM_LutPasses_RawGles(benchmark::State& state) {
  LutChainRaw(state);
}
BENCHMARK(BM_LutPasses_Engine)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LutPasses_RawGles)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::bench
