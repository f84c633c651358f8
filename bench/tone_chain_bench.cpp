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
  std::vector<std::uint8_t> pixels(size_t{kWidth} * kHeight * 4);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 31 + i / 4093);
  return pixels;
}

// --- Through the engine ---

void ToneChainEngine(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  Composed(rt);
  gpu::GlesDevice* device = DeviceOrSkip(state);
  if (!device) return;
  auto& engine = runtime::Current().Get<tamrixcore::Engine>();
  engine.Reset();
  auto gpu = gpu_engine::GpuRenderDevice::Install(*device);
  engine.GetFramework().SetResolution({kWidth, kHeight});
  tamrixcore::ScenePtr scene = engine.GetSceneManager().CreateScene("bench");
  const maths::vector2 size(kWidth, kHeight);
  auto target = std::make_shared<tamrixcore::RenderTargetEntity>();
  target->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(
      tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE, maths::vector4(0, 0, size.x, size.y),
      size));
  target->CreateResource();
  tamrixcore::NodePtr eye = scene->CreateNode(tamrixcore::CT_NODE);
  eye->CreateComponent(tamrixcore::CT_TRANSFORM);
  auto camera =
      std::static_pointer_cast<tamrixcore::CameraComponent>(eye->CreateComponent(tamrixcore::CT_CAMERA));
  camera->SetPosition({0, 0, 1});
  camera->CreateOrthographiProjection(2.0f, 2.0f, 0.1f, 10.0f);
  camera->AttachRenderTarget(target);
  camera->Activate();
  for (const char* name : kChain) {
    auto effect = camera->CreatePostEffect();
    effect->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(
        std::string("comm:script/tamrixengine/posteffect/") + name));
    if (!effect->CreateResource()) {
      state.SkipWithError((std::string("the effect ") + name + " did not start").c_str());
      return;
    }
  }
  tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
  node->CreateComponent(tamrixcore::CT_TRANSFORM);
  auto render =
      std::static_pointer_cast<tamrixcore::RenderComponent>(node->CreateComponent(tamrixcore::CT_RENDER));
  render->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(kBlit));
  render->PushMetadata(tamrixcore::RenderObjectMeshMetadata::Quad());
  render->CreateResource();
  render->EraseRenderProperty(tamrixcore::RP_CULL);
  const int slot = engine.GetMaterialSystem().NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
  render->PushMetadata(slot, std::make_shared<tamrixcore::TextureBufferMetadata>(size, Picture()));

  engine.GetFramework().Draw();  // first uploads and compiles outside the timing
  device->Finish();
  for (auto _ : state) {
    engine.GetFramework().Draw();
    device->Finish();
  }
  if (!gpu->LastFrameDrawn()) state.SkipWithError("the frame did not draw");
  engine.Reset();
  gpu_engine::GpuRenderDevice::Uninstall();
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
    picture_ = Texture(kWidth, kHeight, Picture().data(), GL_LINEAR);
    noise_ = Texture(noise->width, noise->height, noise->pixels.data(), GL_NEAREST);
    for (int i = 0; i < 4; ++i) targets_[i] = Target(i < 2);  // two scratch (with depth), Original, output
    // The full-screen quad: positions and texture coordinates, two triangles.
    const float quad[] = {-1, -1, 0, 0, 0, 1, -1, 0, 1, 0, -1, 1, 0, 0, 1, 1, 1, 0, 1, 1};
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(gpu::kAttributePosition);
    glVertexAttribPointer(gpu::kAttributePosition, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    glEnableVertexAttribArray(gpu::kAttributeTexcoord0);
    glVertexAttribPointer(gpu::kAttributeTexcoord0, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glVertexAttrib4f(gpu::kAttributeColor0, 1, 1, 1, 1);
    glVertexAttrib3f(gpu::kAttributeNormal, 0, 0, 1);
    glVertexAttrib2f(gpu::kAttributeTexcoord2, 0, 0);
    ready_ = true;
  }
  ~RawToneChain() {
    if (!context_.MakeCurrent()) return;
    for (const Fbo& t : targets_) {
      glDeleteFramebuffers(1, &t.framebuffer);
      glDeleteTextures(1, &t.colour);
      glDeleteRenderbuffers(1, &t.depth);
    }
    glDeleteTextures(1, &picture_);
    glDeleteTextures(1, &noise_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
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
  struct Fbo {
    GLuint framebuffer = 0, colour = 0, depth = 0;
  };
  static GLuint Texture(int width, int height, const void* pixels, GLint filter) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
  }
  static Fbo Target(bool depth) {
    Fbo t;
    t.colour = Texture(kWidth, kHeight, nullptr, GL_LINEAR);
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colour, 0);
    if (depth) {
      glGenRenderbuffers(1, &t.depth);
      glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kWidth, kHeight);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    return t;
  }
  // Clears the target and draws the quad with the program over `input`.
  void Pass(const Fbo& target, GLuint program, const char* sampler, GLuint input) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | (target.depth ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0));
    glUseProgram(program);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    glUniformMatrix4fv(glGetUniformLocation(program, "MATRIX_MVP"), 1, GL_FALSE, identity);
    glUniformMatrix4fv(glGetUniformLocation(program, "MATRIX_WORLD"), 1, GL_FALSE, identity);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, input);
    glUniform1i(glGetUniformLocation(program, sampler), 0);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }

  RawGlesContext context_;  // first: current while the rest is made
  GLuint blit_ = 0, picture_ = 0, noise_ = 0, vao_ = 0, vbo_ = 0;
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
  std::array<Fbo, 4> targets_{};
  bool ready_ = false;
};

void ToneChainRaw(benchmark::State& state) {
  runtime::OwnedRuntime rt;  // the shader assembler logs through the current runtime
  Composed(rt);
  RawToneChain raw;
  if (!raw.ready()) {
    state.SkipWithError("no raw EGL context or program");
    return;
  }
  raw.Frame();
  for (auto _ : state) raw.Frame();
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
