// What a past-frame ring costs a frame: the render queue with Stylish and Output active carries a
// 1280x720 camera frame into the host's target and reads it back, once without and once with a
// ring of two frames recording Stylish's input (one more camera drawing one more full-view quad).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench_device.h"
#include "bench_runtime.h"
#include "host_target.h"
#include "platform/corelib/log.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "render/frames/historical_frame_base.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/quad_node.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"

namespace glimmora::render {
namespace {

// Both benchmarks go through one function that builds a runtime, engine and render queue on the
// shared device, runs the timed loop and takes everything down again. A flag decides whether a
// ring on the "Stylish" layer exists; if so, it is updated before each draw. The read-back sits
// inside the timed loop, so both figures contain its cost and the difference between them is what
// the ring adds.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

tamrixcore::RenderTargetPtr HostTarget(const maths::vector2& size) {
  return glimmora::bench::MakeHostTarget(size);
}

void RunQueueFrames(benchmark::State& state, bool withRing) {
  gpu::GlesDevice* device = bench::SharedDevice();
  if (!device) {
    state.SkipWithError("no headless device");
    return;
  }
  runtime::OwnedRuntime rt;
  bench::Composed(rt);
  rt->Get<corelib::ILogSystem>().SetSink([](corelib::LogLevel, std::string_view) {});
  auto& engine = rt->Get<tamrixcore::Engine>();
  auto gpu = gpu_engine::GpuRenderDevice::Install(*device);
  const maths::vector2 size(kWidth, kHeight);
  engine.GetFramework().SetResolution(size);
  {
    // The camera, queue, picture and ring live in this inner block, so they are destroyed before
    // the engine is reset and the device uninstalled below it.
    auto main = std::make_shared<CameraNode>();
    main->CreateRealCameraProjection(0.01f, 20.0f);
    RenderQueue queue(*rt);
    queue.Initialize(main);
    queue.Activate("Output");
    queue.Activate("Stylish");
    tamrixcore::RenderTargetPtr host = HostTarget(size);
    queue.SetOutputRenderTarget(host, host->GetAttachment(tamrixcore::TA_COLOR_0));
    auto picture = std::make_shared<QuadNode>();
    picture->CreateResource(std::string(RenderQueue::blitterMaterial));
    picture->SetCull(false);
    picture->SetLocalPosition(0.0f, 0.0f, -1.0f);
    const int slot = engine.GetMaterialSystem().NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
    // A flat picture of four bytes a pixel, every byte 90: 1280 * 720 * 4 = 3,686,400 bytes. The
    // cast on kWidth makes the whole product a size_t.
    picture->render->PushMetadata(
        slot, std::make_shared<tamrixcore::TextureBufferMetadata>(
                  size, std::vector<std::uint8_t>(std::size_t{kWidth} * kHeight * 4, 90)));
    queue.Prev(picture);
    std::unique_ptr<HistoricalFrameBase> ring;
    if (withRing) {
      ring = std::make_unique<HistoricalFrameBase>(queue, "Stylish", 2, 0,
                                                   "comm:documents/material/imageblit.material");
      ring->SetShow(true);
    }
    for (auto _ : state) {
      // Advancing the ring belongs to the measured iteration, and without the ring this step costs
      // one null test.
      if (ring) ring->Update();
      engine.GetFramework().Draw();
      auto image = device->ReadPixels(gpu->TargetOf(*host));
      // Keeps the compiler from treating the read pixels as an unused result.
      benchmark::DoNotOptimize(image);
    }
    // Cleared while the queue it was built on still exists. The ring is declared after the queue,
    // so it is also destroyed first.
    if (ring) ring->Clear();
  }
  engine.Reset();
  gpu_engine::GpuRenderDevice::Uninstall();
}

void BM_QueueFrameStylishAndOutput(benchmark::State& state) {
  RunQueueFrames(state, false);
}
void BM_QueueFrameStylishAndOutputWithPastFrameRing(benchmark::State& state) {
  RunQueueFrames(state, true);
}
BENCHMARK(BM_QueueFrameStylishAndOutput)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QueueFrameStylishAndOutputWithPastFrameRing)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::render
