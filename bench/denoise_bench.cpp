// The denoise filter's pass on a 720 x 1280 frame: its quad, as the filter makes it (the material
// "comm:documents/material/denoise.material", the nine offsets and the two pixel sizes), filed in a
// render queue of its own whose only active layer is the filter's, so the main camera draws that one
// quad over the picture into the output; beside a raw EGL/GLES program compiling the same material with
// the device's shader assembler and drawing one quad with the same uniforms into a target of the same
// size. The pair is first checked to draw the same picture. Each iteration waits for the GPU; compare
// real time, engine against raw.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench_device.h"
#include "bench_runtime.h"
#include "pages/imageeffect/denoise.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/shader_entity.h"
#include "platform/tamrixcore/texture_entity.h"
#include "post_effect_frame.h"
#include "raw_frames.h"
#include "raw_gles.h"
#include "render/nodes/camera_node.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"

namespace glimmora::bench {
namespace {

constexpr int kWidth = 720, kHeight = 1280;

class EngineDenoise {
 public:
  explicit EngineDenoise(gpu::GlesDevice& device) : device_(device) {
    tamrixcore::Engine& engine = rt_->Get<tamrixcore::Engine>();
    gpu_ = gpu_engine::GpuRenderDevice::Install(device);
    engine.GetFramework().SetResolution({kWidth, kHeight});
    const maths::vector2 size(kWidth, kHeight);
    target_ = std::make_shared<tamrixcore::RenderTargetEntity>();
    target_->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(
        tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE, maths::vector4(0, 0, kWidth, kHeight),
        size));
    target_->MakeTextureAttachment(tamrixcore::TA_COLOR_0);
    if (!target_->CreateResource()) return;
    camera_ = std::make_shared<render::CameraNode>();
    camera_->CreateRealCameraProjection(0.1f, 10.0f);
    camera_->LookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    camera_->Recalculate();
    camera_->Activate();
    queue_.Initialize(camera_);
    queue_.SetOutputRenderTarget(target_, target_->GetAttachment(tamrixcore::TA_COLOR_0));
    filter_ =
        std::make_unique<pages::imageeffect::Denoise>(engine, rt_->Get<tamrixcore::ShaderEntity>(), queue_);
    filter_->Initialize();
    picture_ = std::make_shared<tamrixcore::TextureEntity>();
    picture_->PushMetadata(
        std::make_shared<tamrixcore::TextureBufferMetadata>(size, PatternPicture(kWidth, kHeight)));
    if (!picture_->CreateResource() || !filter_->node) return;
    filter_->node->SetParameter(
        engine.GetMaterialSystem().NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE"),
        value::Value(picture_));
    ready_ = true;
  }
  ~EngineDenoise() {
    filter_.reset();
    rt_->Get<tamrixcore::Engine>().Reset();
    gpu_engine::GpuRenderDevice::Uninstall();
  }
  EngineDenoise(const EngineDenoise&) = delete;
  EngineDenoise& operator=(const EngineDenoise&) = delete;

  bool ready() const { return ready_; }
  void Frame() {
    rt_->Get<tamrixcore::Engine>().GetFramework().Draw();
    device_.Finish();
  }
  gpu::Image Output() const { return device_.ReadPixels(gpu_->TargetOf(*target_)).value_or(gpu::Image{}); }

 private:
  runtime::OwnedRuntime rt_;
  gpu::GlesDevice& device_;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu_;
  tamrixcore::RenderTargetPtr target_;
  std::shared_ptr<render::CameraNode> camera_;
  render::RenderQueue queue_{Composed(rt_)};  // composes the runtime before the queue takes its engine
  std::unique_ptr<pages::imageeffect::Denoise> filter_;
  tamrixcore::TexturePtr picture_;
  bool ready_ = false;
};

// The same pass by hand: one quad of the material over the picture into a target of the frame's size.
class RawDenoise {
 public:
  RawDenoise() {
    if (!context_.ready()) return;
    program_ = RawProgram(pages::imageeffect::kDenoiseMaterial);
    if (!program_) return;
    const std::vector<std::uint8_t> pixels = PatternPicture(kWidth, kHeight);
    picture_ = RawTexture(kWidth, kHeight, pixels.data());
    target_ = MakeRawTarget(kWidth, kHeight);
    quad_ = MakeRawQuad();
    const float w = 1.0f / kWidth, h = 1.0f / kHeight;
    offsets_ = {-w, h, 0, h, w, h, -w, 0, 0, 0, w, 0, -w, -h, 0, -h, w, -h};
    ready_ = true;
  }
  ~RawDenoise() {
    if (!ready_) return;
    DeleteRawQuad(quad_);
    DeleteRawTarget(target_);
    glDeleteTextures(1, &picture_);
    glDeleteProgram(program_);
  }
  RawDenoise(const RawDenoise&) = delete;
  RawDenoise& operator=(const RawDenoise&) = delete;

  bool ready() const { return ready_; }
  gpu::Image Output() const { return ReadRawTarget(target_); }
  void Frame() {
    glViewport(0, 0, kWidth, kHeight);
    RawQuadPassWith(program_);
    glFinish();
  }

 private:
  void RawQuadPassWith(GLuint program) {
    glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    glUniformMatrix4fv(glGetUniformLocation(program, "MATRIX_MVP"), 1, GL_FALSE, identity);
    glUniform1f(glGetUniformLocation(program, "UNIFORM_WIDTH_OFFSET"), 1.0f / kWidth);
    glUniform1f(glGetUniformLocation(program, "UNIFORM_HEIGHT_OFFSET"), 1.0f / kHeight);
    glUniform2fv(glGetUniformLocation(program, "UNIFORM_OFFSETS"), 9, offsets_.data());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture_);
    glUniform1i(glGetUniformLocation(program, "TEXTURE_DIFFUSE"), 0);
    glBindVertexArray(quad_.vao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }

  RawGlesContext context_;
  GLuint program_ = 0, picture_ = 0;
  RawTarget target_;
  RawQuad quad_;
  std::vector<float> offsets_;
  bool ready_ = false;
};

void BM_Denoise_SamePicture(benchmark::State& state) {
  CompareWithRaw<EngineDenoise, RawDenoise>(state, "the denoise pass");
}
void BM_Denoise_Engine(benchmark::State& state) {
  EngineFrames<EngineDenoise>(state);
}
void BM_Denoise_RawGles(benchmark::State& state) {
  RunRawFrames<RawDenoise>(state);
}

BENCHMARK(BM_Denoise_SamePicture)->Iterations(1);
BENCHMARK(BM_Denoise_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Denoise_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::bench
