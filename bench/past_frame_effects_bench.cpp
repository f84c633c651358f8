// What the built-in displace video effect adds to a 1280x720 frame, beside a raw EGL/GLES program
// doing the same GPU work with the same shaders. Engine: the render queue with Stylish and Output
// active carries the picture into the host's target, once without and once with displacemain on
// Stylish (its ring copying the layer's input into a 180x320 target, one tile drawn into one of four
// 720x1280 atlases, the displace pass reading the atlases into the layer's output). Raw: the picture
// drawn into a target, once alone and once followed by the ring copy, the tile and the displace pass.
// Each iteration waits for the GPU. The figure is the ratio of what the effect adds on each side:
// (engine with - engine without) / (raw with - raw without), all four measured in one run.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "bench_device.h"
#include "bench_runtime.h"
#include "filter/vfx/past_frame_effects.h"
#include "host_target.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/gpu/path_resolver.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "post_effect_frame.h"
#include "raw_gles.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/quad_node.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"

namespace glimmora::bench {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kTileWidth = 180, kTileHeight = 320, kAtlasWidth = 720, kAtlasHeight = 1280;
constexpr const char* kBlit = "comm:documents/material/imageblit_forward.material";
constexpr const char* kDisplace = "docs:material/displace.material";

tamrixcore::RenderTargetPtr HostTarget(const maths::vector2& size) {
  return MakeHostTarget(size);
}

// --- Through the engine ---

void RunEngine(benchmark::State& state, bool withEffect) {
  gpu::GlesDevice* device = SharedDevice();
  if (!device) {
    state.SkipWithError("no headless device");
    return;
  }
  runtime::OwnedRuntime rt;
  Composed(rt);
  rt->Get<corelib::ILogSystem>().SetSink([](corelib::LogLevel, std::string_view) {});
  auto& engine = rt->Get<tamrixcore::Engine>();
  auto gpu = gpu_engine::GpuRenderDevice::Install(*device);
  const maths::vector2 size(kWidth, kHeight);
  engine.GetFramework().SetResolution(size);
  {
    auto main = std::make_shared<render::CameraNode>();
    main->CreateRealCameraProjection(0.01f, 20.0f);
    render::RenderQueue queue(*rt);
    queue.Initialize(main);
    queue.Activate("Output");
    queue.Activate("Stylish");
    tamrixcore::RenderTargetPtr host = HostTarget(size);
    queue.SetOutputRenderTarget(host, host->GetAttachment(tamrixcore::TA_COLOR_0));
    auto picture = std::make_shared<render::QuadNode>();
    picture->CreateResource(std::string(render::RenderQueue::blitterMaterial));
    picture->SetCull(false);
    picture->SetLocalPosition(0.0f, 0.0f, -1.0f);
    const int slot = engine.GetMaterialSystem().NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
    picture->render->PushMetadata(
        slot, std::make_shared<tamrixcore::TextureBufferMetadata>(size, PatternPicture(kWidth, kHeight)));
    queue.Prev(picture);
    std::unique_ptr<filter::DisplaceEffect> effect;
    if (withEffect) {
      effect = std::make_unique<filter::DisplaceEffect>(
          filter::PastFrameServices{queue, rt->Get<corelib::IFileSystem>()});
      effect->Initialize("Stylish", value::Value());
      if (effect->Inert()) {
        state.SkipWithError("the effect did not set up");
        return;
      }
    }
    const auto frame = [&] {
      if (effect) effect->Update();
      engine.GetFramework().Draw();
      device->Finish();
    };
    for (int i = 0; i < 8; ++i) frame();  // past the atlas's waiting updates
    for (auto _ : state) frame();
    if (effect) effect->Exit();
  }
  engine.Reset();
  gpu_engine::GpuRenderDevice::Uninstall();
}

// --- The raw program ---

class RawDisplace {
 public:
  // `displacePath`: the displace material's full path.
  explicit RawDisplace(const std::string& displacePath) {
    if (!context_.ready()) return;
    blit_ = RawProgram(kBlit, gpu::DefaultPathResolver());
    displace_ = RawProgram(displacePath, gpu::DefaultPathResolver());
    if (!blit_ || !displace_) return;
    picture_ = RawTexture(kWidth, kHeight, PatternPicture(kWidth, kHeight).data());
    scene_ = MakeRawTarget(kWidth, kHeight);
    output_ = MakeRawTarget(kWidth, kHeight);
    ring_ = MakeRawTarget(kTileWidth, kTileHeight);
    for (RawTarget& atlas : atlases_) atlas = MakeRawTarget(kAtlasWidth, kAtlasHeight);
    quad_ = MakeRawQuad();
    ready_ = true;
  }
  ~RawDisplace() {
    if (!context_.MakeCurrent()) return;
    for (const RawTarget& t : atlases_) DeleteRawTarget(t);
    for (const RawTarget& t : {scene_, output_, ring_}) DeleteRawTarget(t);
    glDeleteTextures(1, &picture_);
    DeleteRawQuad(quad_);
    glDeleteProgram(blit_);
    glDeleteProgram(displace_);
  }
  RawDisplace(const RawDisplace&) = delete;
  RawDisplace& operator=(const RawDisplace&) = delete;
  bool ready() const { return ready_; }

  void Frame(bool withEffect) {
    glViewport(0, 0, kWidth, kHeight);
    RawQuadPass(scene_, quad_, blit_, "TEXTURE_DIFFUSE", picture_);  // the layer's input
    if (withEffect) {
      glViewport(0, 0, kTileWidth, kTileHeight);
      RawQuadPass(ring_, quad_, blit_, "TEXTURE_DIFFUSE", scene_.colour);  // the ring's copy
      DrawTile();
      glViewport(0, 0, kWidth, kHeight);
      DrawDisplace();
    }
    glFinish();
    tile_ = (tile_ + 1) % 64;
  }

 private:
  // The ring's copy into the next tile, the atlas not cleared.
  void DrawTile() {
    const RawTarget& atlas = atlases_[static_cast<std::size_t>(tile_ / 16)];
    const int p = tile_ % 16;
    glBindFramebuffer(GL_FRAMEBUFFER, atlas.framebuffer);
    glViewport((p % 4) * kTileWidth, kAtlasHeight - (p / 4 + 1) * kTileHeight, kTileWidth, kTileHeight);
    glUseProgram(blit_);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    glUniformMatrix4fv(glGetUniformLocation(blit_, "MATRIX_MVP"), 1, GL_FALSE, identity);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, ring_.colour);
    glUniform1i(glGetUniformLocation(blit_, "TEXTURE_DIFFUSE"), 0);
    glBindVertexArray(quad_.vao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }
  void DrawDisplace() {
    glUseProgram(displace_);
    const auto number = [this](const char* name, float v) {
      glUniform1f(glGetUniformLocation(displace_, name), v);
    };
    number("FRAME_SIZE", 64);
    number("CUR_FRAME_ID", static_cast<float>(tile_));
    number("INTERVAL", 0.1f);
    number("DIRECTION", -1.0f);
    number("ROW_FRAME_NUM_PER_TEX", 4);
    number("COL_FRAME_NUM_PER_TEX", 4);
    number("TOTAL_PERIOD", 3000.0f);
    const char* names[] = {"HISTORICAL_FRAME1", "HISTORICAL_FRAME2", "HISTORICAL_FRAME3",
                           "HISTORICAL_FRAME4"};
    for (int i = 3; i >= 0; --i) {
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
      glBindTexture(GL_TEXTURE_2D, atlases_[static_cast<std::size_t>(i)].colour);
    }
    // RawQuadPass binds unit 0 to the first atlas again and clears the output.
    for (int i = 1; i < 4; ++i) glUniform1i(glGetUniformLocation(displace_, names[i]), i);
    RawQuadPass(output_, quad_, displace_, names[0], atlases_[0].colour);
  }

  RawGlesContext context_;  // first: current while the rest is made
  GLuint blit_ = 0, displace_ = 0, picture_ = 0;
  RawTarget scene_{}, output_{}, ring_{};
  std::array<RawTarget, 4> atlases_{};
  RawQuad quad_;
  int tile_ = 0;
  bool ready_ = false;
};

void RunRaw(benchmark::State& state, bool withEffect) {
  runtime::OwnedRuntime rt;  // the shader assembler logs through the current runtime
  Composed(rt);
  RawDisplace raw(rt->Get<corelib::IFileSystem>().PathAssembly(kDisplace).value_or(kDisplace));
  if (!raw.ready()) {
    state.SkipWithError("no raw EGL context or program");
    return;
  }
  for (int i = 0; i < 8; ++i) raw.Frame(withEffect);
  for (auto _ : state) raw.Frame(withEffect);
}

void BM_DisplaceFrame_Engine_Without(benchmark::State& state) {
  RunEngine(state, false);
}
void BM_DisplaceFrame_Engine_With(benchmark::State& state) {
  RunEngine(state, true);
}
void BM_DisplaceFrame_RawGles_Without(benchmark::State& state) {
  RunRaw(state, false);
}
void BM_DisplaceFrame_RawGles_With(benchmark::State& state) {
  RunRaw(state, true);
}
BENCHMARK(BM_DisplaceFrame_Engine_Without)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DisplaceFrame_Engine_With)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DisplaceFrame_RawGles_Without)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DisplaceFrame_RawGles_With)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::bench
