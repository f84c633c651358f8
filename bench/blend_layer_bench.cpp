// "blendlayer" at 1280x720 (the Overlay mode at opacity 0.7 over its default layer) on a camera of an
// engine scene through the GPU render device and the post-effect library, beside a raw EGL/GLES
// program with the same shader (the library's blend-mode material assembled by the device's own
// shader assembler) doing the same GPU work: the picture drawn into a scratch target, copied to
// Original, then the one blend pass into the camera's target with the uniforms the effect writes.
// Each iteration waits for the GPU (glFinish); compare real time, engine against raw.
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
constexpr const char* kBlendMode = "comm:documents/shaders/posteffect/blendmode.material";
constexpr const char* kLayer = "comm:documents/texture/material/blank.jpg";
constexpr float kMode = 5.0f, kOpacity = 0.7f;

std::vector<std::uint8_t> Picture() {
  return PatternPicture(kWidth, kHeight);
}

// --- Through the engine ---

void BlendLayerEngine(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  Composed(rt);
  PostEffectFrame frame(state, kWidth, kHeight);
  if (auto effect = frame.AddEffect("blendlayer")) {
    effect->SetParameter("BlendMode", value::Value(maths::vector1{kMode}));
    effect->SetParameter("BlendOpacity", value::Value(maths::vector1{kOpacity}));
  }
  frame.ShowPicture(kBlit, Picture());
  frame.Run();
}

// --- The raw program ---

class RawBlendLayer {
 public:
  RawBlendLayer() {
    if (!context_.ready()) return;
    blit_ = RawProgram(kBlit, gpu::DefaultPathResolver());
    blend_ = RawProgram(kBlendMode, gpu::DefaultPathResolver());
    auto layer = gpu::LoadImageFile(gpu::DefaultPathResolver()(kLayer));
    if (!blit_ || !blend_ || !layer) return;
    picture_ = RawTexture(kWidth, kHeight, Picture().data());
    layer_ = RawTexture(layer->width, layer->height, layer->pixels.data(), GL_NEAREST);
    for (int i = 0; i < 3; ++i) targets_[i] = MakeRawTarget(kWidth, kHeight);  // scene, Original, output
    quad_ = MakeRawQuad();
    ready_ = true;
  }
  ~RawBlendLayer() {
    if (!context_.MakeCurrent()) return;
    for (const RawTarget& t : targets_) DeleteRawTarget(t);
    glDeleteTextures(1, &picture_);
    glDeleteTextures(1, &layer_);
    DeleteRawQuad(quad_);
    glDeleteProgram(blit_);
    glDeleteProgram(blend_);
  }
  RawBlendLayer(const RawBlendLayer&) = delete;
  RawBlendLayer& operator=(const RawBlendLayer&) = delete;
  bool ready() const { return ready_; }

  void Frame() {
    glViewport(0, 0, kWidth, kHeight);
    RawQuadPass(targets_[0], quad_, blit_, "TEXTURE_DIFFUSE", picture_);            // the camera's rendering
    RawQuadPass(targets_[1], quad_, blit_, "TEXTURE_DIFFUSE", targets_[0].colour);  // Original
    glUseProgram(blend_);
    glUniform1f(glGetUniformLocation(blend_, "_BlendOpacity"), kOpacity);
    glUniform1f(glGetUniformLocation(blend_, "_BlendMode"), kMode);
    glUniform1f(glGetUniformLocation(blend_, "POST_EFFECT_ALPHA"), 1.0f);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, layer_);
    glUniform1i(glGetUniformLocation(blend_, "_BlendTex"), 1);
    RawQuadPass(targets_[2], quad_, blend_, "_MainTex", targets_[0].colour);
    glFinish();
  }

 private:
  RawGlesContext context_;  // first: current while the rest is made
  GLuint blit_ = 0, blend_ = 0, picture_ = 0, layer_ = 0;
  RawQuad quad_;
  std::array<RawTarget, 3> targets_{};
  bool ready_ = false;
};

void BlendLayerRaw(benchmark::State& state) {
  RunRawFrames<RawBlendLayer>(state);
}

void BM_BlendLayer_Engine(benchmark::State& state) {
  BlendLayerEngine(state);
}
void BM_BlendLayer_RawGles(benchmark::State& state) {
  BlendLayerRaw(state);
}
BENCHMARK(BM_BlendLayer_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BlendLayer_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::bench
