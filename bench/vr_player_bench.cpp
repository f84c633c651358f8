// One frame of the VR player's entry main_vr with examples/vrscene's orange package playing (the
// operation the framework calls each frame: the threshold clock, the debug hooks and the guard around
// the scene loader's UpdateVRScene) beside UpdateVRScene of the same scene called directly with the
// same step. The goal is within 1.05x of the direct update. Run both in one go and compare:
//   build/ci/bench/glimmora_vr_player_bench --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_runtime.h"
#include "pages/vr/main_vr.h"
#include "platform/corelib/timer_system.h"
#include "runtime/runtime.h"
#include "scenefx/scene_loader.h"
#include "value/value.h"

namespace glimmora::bench {
namespace {

constexpr double kStep = 1.0 / 60.0;
const std::string kPackage = std::string(GLIMMORA_EXAMPLES_DIR) + "/vrscene/orange/scene.json";

// A composed runtime whose clock moves one step at each reading, and the VR player playing the package.
struct Player {
  Player() {
    runtime::RuntimeScope scope(*rt);
    rt->Get<corelib::ITimerSystem>().SetClock([this] { return now += kStep; });
    page = std::make_unique<pages::vr::main_vr>(*rt);
    page->SetAgent(value::Value(page->Object()));
    page->Initialize();
    loaded = page->GlimmoraLoadResource(kPackage) && !rt->Get<scenefx::SceneLoader>().sceneList().empty();
  }
  runtime::OwnedRuntime rt;
  runtime::Runtime& installed = Composed(rt);  // made with the runtime, before the members below
  double now = 0;
  std::unique_ptr<pages::vr::main_vr> page;
  bool loaded = false;
};

void BM_MainVRFrame(benchmark::State& state) {
  Player player;
  if (!player.loaded) {
    state.SkipWithError("examples/vrscene/orange does not load");
    return;
  }
  for (auto _ : state) player.page->CallEntry("SyncUpdate");
}
BENCHMARK(BM_MainVRFrame);

void BM_UpdateVRSceneDirect(benchmark::State& state) {
  Player player;
  if (!player.loaded) {
    state.SkipWithError("examples/vrscene/orange does not load");
    return;
  }
  runtime::RuntimeScope scope(*player.rt);
  scenefx::SceneLoader& loader = player.rt->Get<scenefx::SceneLoader>();
  for (auto _ : state) loader.UpdateVRScene(kStep);
}
BENCHMARK(BM_UpdateVRSceneDirect);

}  // namespace
}  // namespace glimmora::bench
