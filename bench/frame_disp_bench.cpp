// "framedisp" at 1280x720 with Blurriness 10 (grey pass, three pairs of Gaussian passes at steps
// 10, 6 and 2 pixels, displacement, blend: nine draws) on a camera of an engine scene through the
// GPU render device and the post-effect library, beside a raw EGL/GLES program with the same shaders
// (the library's materials assembled by the device's own shader assembler) doing the same GPU work:
// the picture drawn into a scratch target, copied to Original, then the nine passes with the
// uniforms the effect writes. Each iteration waits for the GPU (glFinish); compare real time,
// engine against raw.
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
#include "raw_gles.h"
#include "runtime/runtime.h"

namespace glimmora::bench {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr const char* kBlit = "comm:documents/material/imageblit_forward.material";
constexpr const char* kGaussian = "comm:documents/material/gaussianblur.material";
constexpr const char* kGrey = "comm:documents/shaders/posteffect/greydisp.material";
constexpr const char* kDisplace = "comm:documents/shaders/posteffect/framedisp.material";
constexpr const char* kBlendMode = "comm:documents/shaders/posteffect/blendmode.material";
constexpr const char* kBlank = "comm:documents/texture/material/blank.jpg";
constexpr float kBlurriness = 10.0f;
constexpr std::array<float, 3> kSteps = {10.0f, 6.0f, 2.0f};

std::vector<std::uint8_t> Picture() {
  std::vector<std::uint8_t> pixels(size_t{kWidth} * kHeight * 4);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 31 + i / 4093);
  return pixels;
}

// --- Through the engine ---

void FrameDispEngine(benchmark::State& state) {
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
  auto effect = camera->CreatePostEffect();
  effect->PushMetadata(
      std::make_shared<tamrixcore::PathMetadata>("comm:script/tamrixengine/posteffect/framedisp"));
  if (!effect->CreateResource()) {
    state.SkipWithError("framedisp did not start");
    return;
  }
  effect->SetParameter("Blurriness", value::Value(maths::vector1{kBlurriness}));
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

class RawFrameDisp {
 public:
  RawFrameDisp() {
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
  ~RawFrameDisp() {
    if (!context_.MakeCurrent()) return;
    for (const RawTarget& t : targets_) DeleteRawTarget(t);
    glDeleteTextures(1, &picture_);
    DeleteRawQuad(quad_);
    glDeleteProgram(blit_);
    glDeleteProgram(blur_);
    glDeleteProgram(grey_);
    glDeleteProgram(displace_);
    glDeleteProgram(blend_);
    glDeleteTextures(1, &frame_);
  }
  RawFrameDisp(const RawFrameDisp&) = delete;
  RawFrameDisp& operator=(const RawFrameDisp&) = delete;
  bool ready() const { return ready_; }

  void Frame() {
    glViewport(0, 0, kWidth, kHeight);
    RawQuadPass(targets_[0], quad_, blit_, "TEXTURE_DIFFUSE", picture_);            // the camera's rendering
    RawQuadPass(targets_[1], quad_, blit_, "TEXTURE_DIFFUSE", targets_[0].colour);  // Original
    glUseProgram(grey_);
    for (const char* name : {"_Brightness", "_Saturation", "_Contrast"})
      glUniform1f(glGetUniformLocation(grey_, name), 1.0f);
    RawQuadPass(targets_[3], quad_, grey_, "_MainTex", targets_[0].colour);
    glUseProgram(blur_);
    glUniform1f(glGetUniformLocation(blur_, "POST_EFFECT_ALPHA"), 1.0f);
    const GLint step = glGetUniformLocation(blur_, "GAUSSIAN_STEP");
    GLuint input = targets_[3].colour;
    for (float pixels : kSteps) {
      glUseProgram(blur_);
      glUniform2f(step, pixels / kWidth, 0.0f);
      RawQuadPass(targets_[4], quad_, blur_, "TEXTURE_DIFFUSE", input);
      glUseProgram(blur_);
      glUniform2f(step, 0.0f, pixels / kHeight);
      RawQuadPass(targets_[5], quad_, blur_, "TEXTURE_DIFFUSE", targets_[4].colour);
      input = targets_[5].colour;
    }
    glUseProgram(displace_);
    glUniform1f(glGetUniformLocation(displace_, "_VerticalOffset"), 0.0f);
    glUniform1f(glGetUniformLocation(displace_, "_HorizontalOffset"), 0.0f);
    glUniform1f(glGetUniformLocation(displace_, "POST_EFFECT_ALPHA"), 1.0f);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, frame_);
    glUniform1i(glGetUniformLocation(displace_, "_FrameTex"), 1);
    RawQuadPass(targets_[6], quad_, displace_, "_GreyTex", targets_[5].colour);
    glUseProgram(blend_);
    glUniform1f(glGetUniformLocation(blend_, "_BlendMode"), 2.0f);
    glUniform1f(glGetUniformLocation(blend_, "_BlendOpacity"), 2.0f);
    glUniform1f(glGetUniformLocation(blend_, "POST_EFFECT_ALPHA"), 1.0f);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, targets_[6].colour);
    glUniform1i(glGetUniformLocation(blend_, "_BlendTex"), 1);
    RawQuadPass(targets_[2], quad_, blend_, "_MainTex", targets_[0].colour);
    glFinish();
  }

 private:
  RawGlesContext context_;  // first: current while the rest is made
  GLuint blit_ = 0, blur_ = 0, grey_ = 0, displace_ = 0, blend_ = 0, picture_ = 0, frame_ = 0;
  RawQuad quad_;
  std::array<RawTarget, 7> targets_{};
  bool ready_ = false;
};

void FrameDispRaw(benchmark::State& state) {
  runtime::OwnedRuntime rt;  // the shader assembler logs through the current runtime
  Composed(rt);
  RawFrameDisp raw;
  if (!raw.ready()) {
    state.SkipWithError("no raw EGL context or program");
    return;
  }
  raw.Frame();
  for (auto _ : state) raw.Frame();
}

void BM_FrameDisp_Engine(benchmark::State& state) {
  FrameDispEngine(state);
}
void BM_FrameDisp_RawGles(benchmark::State& state) {
  FrameDispRaw(state);
}
BENCHMARK(BM_FrameDisp_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameDisp_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::bench
