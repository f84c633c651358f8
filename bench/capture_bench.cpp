// The gift controller's capture read-back and one PNG frame recorder step, each beside its raw form,
// in one run:
//   Capture_ControllerReadBack   GetAttachmentStream of the 200 x 200 target StartCapture attaches to
//                                the capture camera (drawn once), through the engine's GPU device;
//   Capture_RawReadPixels        glReadPixels of a 200 x 200 RGBA8 frame buffer into memory;
//   Capture_RawReadPixelsAsStream the same into a fresh stream, rows top first, as a stream is handed
//                                out;
//   SavePng_BehaviourStep        one save step of SavePngBehavior at 720 x 1280: its target read back
//                                and written with the graphics system's SaveToPng;
//   SavePng_RawReadAndWrite      glReadPixels of a 720 x 1280 frame buffer and stb's PNG writer to the
//                                same folder.
// Both sides read cleared (transparent black) pixels, so the PNG encodings weigh the same. Compare real
// time.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_device.h"
#include "core/object_model.h"
#include "pages/behaviors/custom_gift_controller.h"
#include "pages/behaviors/install.h"
#include "pages/behaviors/save_png_behavior.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/scene.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/table.h"

namespace glimmora::bench {
namespace {

// A frame buffer with one RGBA8 colour texture, cleared.
struct RawTarget {
  RawTarget(int width, int height) : width(width), height(height) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    pixels.resize(static_cast<std::size_t>(width) * height * 4);
  }
  ~RawTarget() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
  }
  void Read() {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  }
  int width, height;
  GLuint texture = 0, framebuffer = 0;
  std::vector<std::uint8_t> pixels;
};

// A runtime with the gift behaviours, the engine drawing on the shared device, and a scene holding a
// camera node.
struct EngineScene {
  explicit EngineScene(gpu::GlesDevice& device) {
    owned->Install(pages::behaviors::kLibrary);
    gpu = gpu_engine::GpuRenderDevice::Install(device);
    scene = Engine().GetSceneManager().CreateScene("capture");
    camera = scene->CreateNode(tamrixcore::CT_NODE);
    scene->GetRootNode()->AttachNode(camera);
    camera->CreateComponent(tamrixcore::CT_TRANSFORM);
    component =
        std::static_pointer_cast<tamrixcore::CameraComponent>(camera->CreateComponent(tamrixcore::CT_CAMERA));
    component->CreateOrthographiProjection(2.0f, 2.0f, 0.1f, 10.0f);
    component->Activate();
  }
  ~EngineScene() {
    Engine().Reset();
    gpu_engine::GpuRenderDevice::Uninstall();
  }
  tamrixcore::Engine& Engine() { return owned->Get<tamrixcore::Engine>(); }
  template <class B>
  std::shared_ptr<B> Make() {
    return core::ConstructAs<B>(owned->Get<value::ClassTable>().ScriptClass<B>());
  }

  runtime::OwnedRuntime owned;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu;
  tamrixcore::ScenePtr scene;
  tamrixcore::NodePtr camera;
  std::shared_ptr<tamrixcore::CameraComponent> component;
};

std::string Folder() {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "glimmora_capture_bench";
  std::filesystem::create_directories(folder);
  return folder.string() + "/";
}

void BM_Capture_RawReadPixels(benchmark::State& state) {
  if (!DeviceOrSkip(state)) return;
  RawTarget target(200, 200);
  for (auto _ : state) {
    target.Read();
    benchmark::DoNotOptimize(target.pixels.data());
  }
}

// The same read handed out as a stream is: a fresh buffer each time, rows top first.
void BM_Capture_RawReadPixelsAsStream(benchmark::State& state) {
  if (!DeviceOrSkip(state)) return;
  RawTarget target(200, 200);
  const std::size_t row = 200 * 4;
  for (auto _ : state) {
    auto stream = std::make_shared<tamrixcore::PixelStream>();
    stream->size = maths::vector2(200, 200);
    stream->pixels.resize(row * 200);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glReadPixels(0, 0, 200, 200, GL_RGBA, GL_UNSIGNED_BYTE, stream->pixels.data());
    std::vector<std::uint8_t> swap(row);
    for (int y = 0; y < 100; ++y) {
      std::uint8_t* top = stream->pixels.data() + y * row;
      std::uint8_t* bottom = stream->pixels.data() + (199 - y) * row;
      std::copy(top, top + row, swap.data());
      std::copy(bottom, bottom + row, top);
      std::copy(swap.data(), swap.data() + row, bottom);
    }
    benchmark::DoNotOptimize(stream.get());
  }
}

void BM_Capture_ControllerReadBack(benchmark::State& state) {
  gpu::GlesDevice* device = DeviceOrSkip(state);
  if (!device) return;
  EngineScene engine(*device);
  auto controller = engine.Make<pages::behaviors::CustomGiftControllerBehavior>();
  controller->rawset("captureCamera", value::Value(engine.camera));
  controller->Awake();
  controller->StartCapture(value::Value(value::Table::Make()));
  engine.Engine().GetFramework().Draw();
  tamrixcore::RenderTargetPtr target = engine.component->GetAttachedRenderTarget();
  tamrixcore::IRenderDevice& render = engine.Engine().GetFramework().GetDevice();
  if (!target || !target->GetAttachmentStream(render, tamrixcore::TA_COLOR_0)) {
    state.SkipWithError("the capture target gives no stream");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(target->GetAttachmentStream(render, tamrixcore::TA_COLOR_0));
}

void BM_SavePng_RawReadAndWrite(benchmark::State& state) {
  if (!DeviceOrSkip(state)) return;
  RawTarget target(720, 1280);
  const std::string file = Folder() + "raw_1.png";
  for (auto _ : state) {
    target.Read();
    stbi_write_png(file.c_str(), target.width, target.height, 4, target.pixels.data(), target.width * 4);
  }
}

void BM_SavePng_BehaviourStep(benchmark::State& state) {
  gpu::GlesDevice* device = DeviceOrSkip(state);
  if (!device) return;
  EngineScene engine(*device);
  engine.component->FixedResolution({720, 1280});
  auto recorder = engine.Make<pages::behaviors::SavePngBehavior>();
  recorder->SetCaptureCamera(value::Value(engine.camera));
  recorder->rawset("SavePngPath", value::Value(Folder()));
  recorder->rawset("On_Off", value::Bool(true));
  recorder->Awake();
  engine.Engine().GetFramework().Draw();
  recorder->Update(0.03);  // the first update only counts
  for (auto _ : state) recorder->Update(0.03);
  if (recorder->FrameCounter() < 2) state.SkipWithError("the recorder wrote nothing");
}

BENCHMARK(BM_Capture_RawReadPixels)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Capture_RawReadPixelsAsStream)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Capture_ControllerReadBack)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SavePng_RawReadAndWrite)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavePng_BehaviourStep)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Capture_RawReadPixels)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->Name("BM_Capture_RawReadPixels_again");

}  // namespace
}  // namespace glimmora::bench
