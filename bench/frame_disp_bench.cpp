// "framedisp" at 1280x720 with Blurriness 10 (grey pass, three pairs of Gaussian passes at steps
// 10, 6 and 2 pixels, displacement, blend: nine draws) on a camera of an engine scene through the
// GPU render device and the post-effect library, beside a raw EGL/GLES program with the same shaders
// (the library's materials assembled by the device's own shader assembler) doing the same GPU work:
// the picture drawn into a scratch target, copied to Original, then the nine passes with the
// uniforms the effect writes, each into a target of its own at the view's size. Each iteration waits
// for the GPU (glFinish); compare real time, engine against raw. BM_FrameDisp_SamePicture draws one
// frame each way and fails when the two pictures differ by more than 2 in any channel.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdlib>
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
#include "raw_frames.h"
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
constexpr float kBlurriness = 10.0f;
constexpr std::array<float, 3> kSteps = {10.0f, 6.0f, 2.0f};

std::vector<std::uint8_t> Picture() {
  std::vector<std::uint8_t> pixels(size_t{kWidth} * kHeight * 4);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 31 + i / 4093);
  return pixels;
}

// The overlay the grey map bends: gradients in red and green, squares of 40 pixels in blue.
std::vector<std::uint8_t> Overlay() {
  std::vector<std::uint8_t> pixels(size_t{kWidth} * kHeight * 4);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      std::uint8_t* p = pixels.data() + (size_t{static_cast<size_t>(y)} * kWidth + x) * 4;
      p[0] = static_cast<std::uint8_t>(x * 255 / (kWidth - 1));
      p[1] = static_cast<std::uint8_t>(y * 255 / (kHeight - 1));
      p[2] = ((x / 40 + y / 40) % 2) ? 255 : 0;
      p[3] = 255;
    }
  return pixels;
}

// --- Through the engine ---

// The engine's scene: a camera with framedisp over a full-view quad of the picture, drawing into a
// target of its own.
class EngineFrameDisp {
 public:
  explicit EngineFrameDisp(gpu::GlesDevice& device) : device_(device) {
    Composed(rt_);
    auto& engine = rt_->Get<tamrixcore::Engine>();
    engine.Reset();
    gpu_ = gpu_engine::GpuRenderDevice::Install(device);
    engine.GetFramework().SetResolution({kWidth, kHeight});
    tamrixcore::ScenePtr scene = engine.GetSceneManager().CreateScene("bench");
    const maths::vector2 size(kWidth, kHeight);
    target_ = std::make_shared<tamrixcore::RenderTargetEntity>();
    target_->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(
        tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE, maths::vector4(0, 0, size.x, size.y),
        size));
    target_->CreateResource();
    tamrixcore::NodePtr eye = scene->CreateNode(tamrixcore::CT_NODE);
    eye->CreateComponent(tamrixcore::CT_TRANSFORM);
    auto camera =
        std::static_pointer_cast<tamrixcore::CameraComponent>(eye->CreateComponent(tamrixcore::CT_CAMERA));
    camera->SetPosition({0, 0, 1});
    camera->CreateOrthographiProjection(2.0f, 2.0f, 0.1f, 10.0f);
    camera->AttachRenderTarget(target_);
    camera->Activate();
    auto effect = camera->CreatePostEffect();
    effect->PushMetadata(
        std::make_shared<tamrixcore::PathMetadata>("comm:script/tamrixengine/posteffect/framedisp"));
    if (!effect->CreateResource()) return;
    effect->SetParameter("Blurriness", value::Value(maths::vector1{kBlurriness}));
    auto overlay = std::make_shared<tamrixcore::TextureEntity>();
    overlay->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(size, Overlay()));
    overlay->SetJobType(tamrixcore::JT_SYNCHRONOUS);
    overlay->CreateResource();
    effect->SetParameter("FrameTex", value::Value(overlay));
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
    ready_ = true;
  }
  ~EngineFrameDisp() {
    rt_->Get<tamrixcore::Engine>().Reset();
    gpu_engine::GpuRenderDevice::Uninstall();
  }
  EngineFrameDisp(const EngineFrameDisp&) = delete;
  EngineFrameDisp& operator=(const EngineFrameDisp&) = delete;
  bool ready() const { return ready_; }
  bool drawn() const { return gpu_->LastFrameDrawn(); }

  void Frame() {
    rt_->Get<tamrixcore::Engine>().GetFramework().Draw();
    device_.Finish();
  }
  // The camera's target, rows from the top.
  gpu::Image Output() const { return device_.ReadPixels(gpu_->TargetOf(*target_)).value_or(gpu::Image{}); }

 private:
  gpu::GlesDevice& device_;
  runtime::OwnedRuntime rt_;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu_;
  tamrixcore::RenderTargetPtr target_;
  bool ready_ = false;
};

void FrameDispEngine(benchmark::State& state) {
  gpu::GlesDevice* device = DeviceOrSkip(state);
  if (!device) return;
  EngineFrameDisp engine(*device);
  if (!engine.ready()) {
    state.SkipWithError("framedisp did not start");
    return;
  }
  engine.Frame();  // first uploads and compiles outside the timing
  for (auto _ : state) engine.Frame();
  if (!engine.drawn()) state.SkipWithError("the frame did not draw");
}

// --- The raw program ---

class RawFrameDisp {
 public:
  RawFrameDisp() {
    if (!context_.ready()) return;
    const gpu::PathResolver resolve = gpu::DefaultPathResolver();
    blit_ = RawProgram(kBlit, resolve);
    blur_ = RawProgram(kGaussian, resolve);
    grey_ = RawProgram(kGrey, resolve);
    displace_ = RawProgram(kDisplace, resolve);
    blend_ = RawProgram(kBlendMode, resolve);
    if (!blit_ || !blur_ || !grey_ || !displace_ || !blend_) return;
    picture_ = RawTexture(kWidth, kHeight, BottomUp(Picture(), kWidth, kHeight).data());
    frame_ = RawTexture(kWidth, kHeight, BottomUp(Overlay(), kWidth, kHeight).data());
    // The scene, Original, the camera's target, then the effect's grey, across, down and displaced.
    for (RawTarget& target : targets_) target = MakeRawTarget(kWidth, kHeight);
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

  // The camera's target, rows from the top.
  gpu::Image Output() const { return ReadRawTarget(targets_[2]); }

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
  RunRawFrames<RawFrameDisp>(state);
}

// Once: the engine's picture and the raw program's, channel by channel.
void FrameDispSamePicture(benchmark::State& state) {
  CompareWithRaw<EngineFrameDisp, RawFrameDisp>(state, "framedisp");
}

void BM_FrameDisp_SamePicture(benchmark::State& state) {
  FrameDispSamePicture(state);
}
void BM_FrameDisp_Engine(benchmark::State& state) {
  FrameDispEngine(state);
}
void BM_FrameDisp_RawGles(benchmark::State& state) {
  FrameDispRaw(state);
}
BENCHMARK(BM_FrameDisp_SamePicture)->Iterations(1);
BENCHMARK(BM_FrameDisp_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameDisp_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::bench
