// The big-mouth game's crop pass at 720 x 1280, measured two ways in one run (run with
// --benchmark_repetitions and --benchmark_enable_random_interleaving, and compare medians):
//
//   BM_MouthCropPass_Engine   one mouth crop over a wide-open mouth filed in the render queue's layer
//                             Sticker (layers Input, Sticker and Output on): its Render (angle, outline,
//                             49 positions, uniforms), then the engine's frame: the Input layer's target
//                             cleared, the Sticker blitter copying it into the output, the crop's fan
//                             over it sampling the picture that enters the layer (2 passes, 2 draws);
//   BM_MouthCropPass_RawGles  a raw GLES program of the same passes: the layer's target cleared, copied
//                             into the output (not cleared, as the engine leaves it), the same fan (49
//                             positions computed by the same geometry and uploaded each frame, 144 static
//                             16-bit indices) drawn over it with the program of the same material
//                             (facecrop.material), its uniforms set, blended.
//
//   BM_MouthCropPass_Paired   both in alternating turns within one benchmark (paired_turns.h), the
//                             figure on a loaded machine.
//
// Engine / raw is the figure (goal: within 1.1). The engine side reports its draws and full-screen
// passes of the last frame.
#include <EGL/egl.h>
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench_device.h"
#include "bench_runtime.h"
#include "core/global_flags.h"
#include "detection/records/face_info.h"
#include "host_target.h"
#include "minigame/bigmouth/facecropmouth.h"
#include "minigame/bigmouth/game_modules.h"
#include "minigame/bigmouth/mouth_geometry.h"
#include "paired_turns.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "raw_frames.h"
#include "raw_gles.h"
#include "render/defaults/defined.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/default_scene.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "sticker/headtarget/parse_parameters.h"

namespace glimmora::bench {
namespace {

namespace bigmouth = minigame::bigmouth;

constexpr int kWidth = 720, kHeight = 1280;
constexpr const char* kBlit = "comm:documents/material/imageblit_forward.material";
constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr const char* kCropMaterial = "docs:lightgame/bigmouth/game/res/material/facecrop.material";

// A wide-open mouth in the middle of the picture (relative coordinates): about 60 degrees.
std::vector<maths::vector2> OpenMouth() {
  std::vector<maths::vector2> k(106, maths::vector2(0.0f, 0.3f));
  for (int i = 0; i < 12; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / 12;
    k[84 + i] = maths::vector2(0.3f * std::cos(a), -0.2f + 0.15f * std::sin(a));
  }
  const float half = 30.0f * 3.1415926f / 180;
  k[97] = k[99] = maths::vector2(-0.15f, -0.2f);
  k[98] = maths::vector2(-0.15f + 0.15f * std::cos(half), -0.2f + 0.15f * std::sin(half));
  k[102] = maths::vector2(-0.15f + 0.15f * std::cos(half), -0.2f - 0.15f * std::sin(half));
  return k;
}

class EngineCrop {
 public:
  explicit EngineCrop(gpu::GlesDevice& device)
      : device_(device), engine_(Composed(rt_).Get<tamrixcore::Engine>()) {
    runtime::Runtime& rt = *rt_;
    engine_.Reset();
    gpu_ = gpu_engine::GpuRenderDevice::Install(device);
    engine_.GetFramework().SetResolution({kWidth, kHeight});
    render::SetDefaultSceneName("glimmoraScene");
    core::SetFlag("_PLATFORM_WINDOWS", value::Bool(true));
    main_ = std::make_shared<render::CameraNode>();
    main_->CreateRealCameraProjection(0.01f, 20.0f);
    main_->LookAt(maths::vector3(0.0f), maths::vector3(0.0f, 0.0f, -1.0f), maths::vector3(0.0f, 1.0f, 0.0f));
    queue().Initialize(main_);
    queue().Activate("Input");
    queue().Activate("Sticker");
    host_ = MakeHostTarget(maths::vector2(kWidth, kHeight));
    queue().SetOutputRenderTarget(host_, host_->GetAttachment(tamrixcore::TA_COLOR_0));
    rt.Get<bigmouth::GameModules>().table.filePrefix = "docs:lightgame/bigmouth/game";
    crop_ = std::make_shared<bigmouth::facecropmouth>(rt, main_);
    sticker::ParseParameters parameters;
    crop_->ParseConfig(value::Value(value::Table::Make()), parameters);
    queue().Queue("Sticker", crop_);
    face_ = std::make_shared<detection::faceinfo>(detection::FrameSize(kWidth, kHeight),
                                                  rt.Get<detection::FaceFrameSize>());
    face_->Keypoint = OpenMouth();
    face_->picthrollyaw = maths::vector3(0, 0, 0);
    crop_->face = face_;
  }
  ~EngineCrop() {
    runtime::RuntimeScope scope(*rt_);
    crop_->Destroy();
    crop_.reset();
    engine_.Reset();
    gpu_engine::GpuRenderDevice::Uninstall();
  }
  EngineCrop(const EngineCrop&) = delete;
  EngineCrop& operator=(const EngineCrop&) = delete;

  bool ready() const { return crop_ && crop_->render; }
  void Enter() { device_.MakeCurrent(); }
  void Frame() {
    runtime::RuntimeScope scope(*rt_);
    crop_->Render();
    engine_.GetFramework().Draw();
    device_.Finish();
  }
  const gpu::DeviceStats& Stats() const { return gpu_->LastFrameStats(); }

 private:
  render::RenderQueue& queue() { return rt_->Get<render::RenderQueue>(); }
  gpu::GlesDevice& device_;
  runtime::OwnedRuntime rt_;
  tamrixcore::Engine& engine_;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu_;
  std::shared_ptr<render::CameraNode> main_;
  tamrixcore::RenderTargetPtr host_;
  std::shared_ptr<bigmouth::facecropmouth> crop_;
  std::shared_ptr<detection::faceinfo> face_;
};

class RawCrop {
 public:
  RawCrop() {
    if (!context_.ready()) return;
    blit_ = RawProgram(kBlit);
    crop_ = RawProgram(kCropMaterial);
    if (!blit_ || !crop_) return;
    glBindAttribLocation(crop_, gpu::kAttributeTexcoord1, "ATTRIBUTE_TEXCOORD1");
    glLinkProgram(crop_);
    // Uniform locations looked up once and the samplers set to unit 0, as a hand-written program does.
    blitMvp_ = glGetUniformLocation(blit_, "MATRIX_MVP");
    centre_ = glGetUniformLocation(crop_, "UNIFORM_CROPCENTER");
    scale_ = glGetUniformLocation(crop_, "UNIFORM_CROPSCALE");
    edgeJudge_ = glGetUniformLocation(crop_, "UNIFORM_EDGEJUDGE");
    edgeAlpha_ = glGetUniformLocation(crop_, "UNIFORM_EDGEALPHA");
    for (GLuint program : {blit_, crop_}) {
      glUseProgram(program);
      glUniform1i(glGetUniformLocation(program, "TEXTURE_DIFFUSE"), 0);
    }
    glUseProgram(0);
    layer_ = MakeRawTarget(kWidth, kHeight);
    output_ = MakeRawTarget(kWidth, kHeight);
    quad_ = MakeRawQuad();
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &positions_);
    glBindBuffer(GL_ARRAY_BUFFER, positions_);
    glBufferData(GL_ARRAY_BUFFER, 49 * 3 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
    glVertexAttribPointer(gpu::kAttributePosition, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(gpu::kAttributePosition);
    std::vector<float> coordinate(49 * 2, 0.0f);
    for (int v = 0; v < 48; ++v) coordinate[v * 2] = 1.0f;
    glGenBuffers(1, &coordinates_);
    glBindBuffer(GL_ARRAY_BUFFER, coordinates_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(coordinate.size() * sizeof(float)),
                 coordinate.data(), GL_STATIC_DRAW);
    glVertexAttribPointer(gpu::kAttributeTexcoord1, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(gpu::kAttributeTexcoord1);
    std::vector<std::uint16_t> indices;
    for (std::uint16_t i = 1; i < 48; ++i)
      indices.insert(indices.end(), {48, i, static_cast<std::uint16_t>(i - 1)});
    indices.insert(indices.end(), {48, 0, 47});
    glGenBuffers(1, &indices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    landmarks_ = OpenMouth();
    ready_ = true;
  }
  ~RawCrop() {
    if (!context_.MakeCurrent()) return;
    DeleteRawTarget(layer_);
    DeleteRawTarget(output_);
    DeleteRawQuad(quad_);
    glDeleteBuffers(1, &positions_);
    glDeleteBuffers(1, &coordinates_);
    glDeleteBuffers(1, &indices_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(blit_);
    glDeleteProgram(crop_);
  }
  RawCrop(const RawCrop&) = delete;
  RawCrop& operator=(const RawCrop&) = delete;
  bool ready() const { return ready_; }
  void Enter() { context_.MakeCurrent(); }

  void Frame() {
    glViewport(0, 0, kWidth, kHeight);
    // The picture entering the layer: the first layer's target, which holds nothing here but its clear.
    glBindFramebuffer(GL_FRAMEBUFFER, layer_.framebuffer);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The layer's blitter: the picture copied into the output, which it covers whole, so that the
    // output is not cleared first (the engine clears only the first layer's target).
    glBindFramebuffer(GL_FRAMEBUFFER, output_.framebuffer);
    glUseProgram(blit_);
    glUniformMatrix4fv(blitMvp_, 1, GL_FALSE, kIdentity);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, layer_.colour);
    glBindVertexArray(quad_.vao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    const bigmouth::paradef p;
    const double angle = bigmouth::DejitterAngle(state_, bigmouth::OpeningAngle(landmarks_, p), p);
    const maths::vector2 scale = bigmouth::CropScale(angle, p);
    bigmouth::ExtendedOutline(landmarks_, state_, p, extended_);
    bigmouth::SmoothedOutline(extended_, p, points_);
    float xyz[49 * 3];
    for (int v = 0; v < 49; ++v) {
      xyz[v * 3] = static_cast<float>(points_[v].x);
      xyz[v * 3 + 1] = static_cast<float>(points_[v].y);
      xyz[v * 3 + 2] = 0.0f;
    }
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(crop_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, layer_.colour);
    glUniform2f(centre_, static_cast<float>(state_.centre.x), static_cast<float>(state_.centre.y));
    glUniform2f(scale_, scale.x, scale.y);
    glUniform1f(edgeJudge_, 0.8f);
    glUniform3f(edgeAlpha_, 0.1f, 0.0f, 1.0f);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, positions_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(xyz), xyz);
    glDrawElements(GL_TRIANGLES, 144, GL_UNSIGNED_SHORT, nullptr);
    glDisable(GL_BLEND);
    glFinish();
  }

 private:
  RawGlesContext context_;  // first: current while the rest is made
  GLuint blit_ = 0, crop_ = 0, vao_ = 0, positions_ = 0, coordinates_ = 0, indices_ = 0;
  GLint blitMvp_ = -1, centre_ = -1, scale_ = -1, edgeJudge_ = -1, edgeAlpha_ = -1;
  RawTarget layer_, output_;
  RawQuad quad_;
  std::vector<maths::vector2> landmarks_;
  bigmouth::CropState state_;
  bigmouth::Points extended_, points_;
  bool ready_ = false;
};

void BM_MouthCropPass_Engine(benchmark::State& state) {
  gpu::GlesDevice* device = DeviceOrSkip(state);
  if (!device) return;
  EngineCrop frame(*device);
  if (!frame.ready()) {
    state.SkipWithError("the crop did not start");
    return;
  }
  frame.Frame();
  for (auto _ : state) frame.Frame();
  state.counters["draws"] = static_cast<double>(frame.Stats().draws);
  state.counters["full-screen passes"] = static_cast<double>(frame.Stats().full_screen_passes);
}

void BM_MouthCropPass_RawGles(benchmark::State& state) {
  RunRawFrames<RawCrop>(state);
}

// Both in turns of 8 frames within one benchmark (paired_turns.h): "ratio_cpu" is engine / raw.
void BM_MouthCropPass_Paired(benchmark::State& state) {
  gpu::GlesDevice* device = DeviceOrSkip(state);
  if (!device) return;
  EngineCrop engine(*device);
  runtime::OwnedRuntime rt;  // the raw side's, as RunRawFrames makes it
  Composed(rt);
  RawCrop raw;
  if (!engine.ready() || !raw.ready()) {
    state.SkipWithError("the crop or the raw program did not start");
    return;
  }
  PairedTurns(state, engine, raw, 8);
}

}  // namespace

BENCHMARK(BM_MouthCropPass_Paired)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MouthCropPass_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MouthCropPass_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace glimmora::bench
