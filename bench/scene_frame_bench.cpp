// A scene frame on the null device against a plain C++ walk over the same tree doing the same
// arithmetic. Each frame turns every node a little (so every world matrix is new), then runs the
// scene's steps as the script layer's frame does (the lists of script and blueprint components, the
// start step, which starts what is new, the update, late update and pre-render steps) and draws:
// the world matrices composed down the tree, each render tested against the camera's view (its box
// moved into the world and its corners projected) and handed to the device. The plain walk keeps
// the nodes in one array in tree order and does the turning, the composition and the view test
// itself. Both report the time per node.
#include <benchmark/benchmark.h>

#include "bench_runtime.h"
#include "plain_scene_walk.h"
#include "runtime/runtime.h"

namespace glimmora::tamrixcore {
namespace {

using bench_scene::BenchScene;
using bench_scene::kFrameTime;
using bench_scene::MakeScene;
using bench_scene::PlainWalk;
using bench_scene::TurnOf;

void SetUpCounters(benchmark::State& state, int nodes) {
  state.counters["ns_per_node"] =
      benchmark::Counter(static_cast<double>(nodes) * 1e-9,
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SceneFrameNullDevice(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  bench::EngineStandIn(rt);
  auto& engine = rt->Get<Engine>();
  engine.GetFramework().SetResolution({1280, 720});
  const int count = static_cast<int>(state.range(0));
  BenchScene bench = MakeScene(engine, count);
  Scene& scene = *bench.scene;
  scene.OnStart();
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (int i = 0; i < count; ++i) bench.transforms[i]->SetLocalRotation(TurnOf(i, frame));
    benchmark::DoNotOptimize(scene.GetActivedScriptComponents());
    benchmark::DoNotOptimize(scene.GetActivedBlueprintComponents());
    scene.OnStart();
    scene.OnUpdate(kFrameTime);
    scene.OnLateUpdate(kFrameTime);
    scene.OnPreRender(kFrameTime);
    engine.GetFramework().Draw();
    scene.OnAfterRender(kFrameTime);
  }
  SetUpCounters(state, count);
}
BENCHMARK(BM_SceneFrameNullDevice)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_SceneFramePlainWalk(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  PlainWalk walk(count);
  int frame = 0;
  for (auto _ : state) benchmark::DoNotOptimize(walk.Frame(++frame));
  SetUpCounters(state, count);
}
BENCHMARK(BM_SceneFramePlainWalk)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace glimmora::tamrixcore
