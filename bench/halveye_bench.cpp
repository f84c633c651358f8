// One frame of the eye-model test entry at 720 x 1280 on the shared device: the entry's Update (the
// core timer's step, the turn, the node manager's root rotated) through the framework's frame, then
// the dressed doll drawn under the two lights with the fixed-size bloom on the main camera, into a
// target of the view's size. Beside it the same scene, made by the same Initialize, with the entry's
// update callback removed and the root's rotation set directly each frame: the reference whose cost is
// the drawing and the bloom alone. Each iteration waits for the GPU; compare real time, entry against
// direct.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "avatar/entries/halveye.h"
#include "avatar/halvine3d/halvine3d.h"
#include "avatar/halvine3d/node_manager.h"
#include "bench_device.h"
#include "bench_runtime.h"
#include "feature/page_entry.h"
#include "pages/shell/frame_callbacks.h"
#include "platform/corelib/timer_system.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "runtime/runtime.h"

namespace glimmora::bench {
namespace {

constexpr int kWidth = 720, kHeight = 1280;
constexpr double kStep = 1.0 / 30.0;

enum class Turn { ByTheEntry, SetDirectly };

void Halveye(benchmark::State& state, Turn turn) {
  gpu::GlesDevice* device = DeviceOrSkip(state);
  if (!device) return;
  runtime::OwnedRuntime rt;
  Composed(rt);
  auto& engine = runtime::Current().Get<tamrixcore::Engine>();
  auto gpu = gpu_engine::GpuRenderDevice::Install(*device);
  engine.GetFramework().SetResolution({kWidth, kHeight});
  double now = 0;
  rt->Get<corelib::ITimerSystem>().SetClock([&now] { return now; });
  {
    std::unique_ptr<feature::PageEntry> made =
        rt->Get<feature::PageEntries>().Make(avatar::entries::kHalveye, *rt);
    auto& entry = static_cast<avatar::entries::halveye&>(*made);
    entry.SetAgent(value::Value(entry.Object()));
    if (!entry.Initialize()) state.SkipWithError("Initialize answered false");
    auto target = std::make_shared<tamrixcore::RenderTargetEntity>();
    target->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(
        tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE, maths::vector4(0, 0, kWidth, kHeight),
        maths::vector2(kWidth, kHeight)));
    target->CreateResource();
    entry.maincamera->AttachRenderTarget(target);
    const std::shared_ptr<avatar::halvine3d::NodeManager> nodes =
        avatar::halvine3d::NodeManagerOf(rt->Get<avatar::halvine3d::halvine3D>().GetNodeMgr());
    if (turn == Turn::SetDirectly)
      engine.GetFramework().RemoveSynchronizeUpdateCallback(entry.Agent(), pages::shell::kUpdate);
    maths::Quaternion rotation(1.0f, 0.0f, 0.0f, 0.0f);
    const maths::Quaternion step =
        maths::RotateAxis({0, 1, 0}, avatar::entries::halveye::kTurnRate * static_cast<float>(kStep));
    const auto frame = [&] {
      now += kStep;
      if (turn == Turn::SetDirectly) {
        rotation = rotation * step;
        nodes->parentNode()->SetLocalRotation(rotation);
      }
      engine.GetFramework().Frame(0);
      engine.GetFramework().Draw();
      device->Finish();
    };
    frame();  // first uploads and compiles outside the timing
    for (auto _ : state) frame();
    if (!gpu->LastFrameDrawn()) state.SkipWithError("the frame did not draw");
    if (!entry.bloomLoaded) state.SkipWithError("the bloom did not load");
    const maths::Quaternion reached = turn == Turn::SetDirectly ? rotation : entry.rotation;
    if (std::abs(nodes->parentNode()->GetLocalRotation().y - reached.y) > 1e-5f)
      state.SkipWithError("the root does not hold the turn");
  }
  engine.Reset();
  gpu_engine::GpuRenderDevice::Uninstall();
}

void BM_Halveye_Entry(benchmark::State& state) {
  Halveye(state, Turn::ByTheEntry);
}
void BM_Halveye_RotationSetDirectly(benchmark::State& state) {
  Halveye(state, Turn::SetDirectly);
}

BENCHMARK(BM_Halveye_Entry)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Halveye_RotationSetDirectly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::bench
