/*
 * Times two costs: rebuilding a node tree from an in-memory table, and one resume-and-pause round
 * trip of a suspendable context. The tree is serialized once before timing starts, and every pass
 * loads that same table into a new scene.
 */
#include <benchmark/benchmark.h>

#include "bench_runtime.h"
#include "bundle_loading/bundle_loader.h"
#include "bundle_loading/install.h"
#include "bundle_loading/need_pause.h"
#include "core/bundle/bundle_system.h"
#include "core/value_names.h"
#include "platform/corelib/suspendable_context.h"
#include "platform/tamrixcore/engine.h"
#include "runtime/runtime.h"

namespace glimmora::core::bundle {
namespace {

// A node of `state.range(0)` children, each with a light component, read back from its memory table.
void BM_LoadNodeTreeFromMemoryTable(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  bench::Composed(rt);
  bundle_loading::SetNeedPause([] {});
  auto& scenes = runtime::Current().Get<tamrixcore::Engine>().GetSceneManager();
  tamrixcore::ScenePtr source = scenes.CreateScene("bench source");
  tamrixcore::NodePtr top = source->CreateNode(tamrixcore::CT_NODE);
  for (int i = 0; i < state.range(0); ++i) {
    tamrixcore::NodePtr child = source->CreateNode(tamrixcore::CT_NODE);
    child->SetName("n" + std::to_string(i));
    child->CreateComponent(tamrixcore::CT_LIGHT);
    top->AttachNode(child);
  }
  TablePtr memory = runtime::Current().Get<BundleSystem>().SerializeToMemoryTable(Value(top));
  for (auto _ : state) {
    tamrixcore::ScenePtr target = scenes.CreateScene("bench target");
    bundle_loading::LoadResult result =
        runtime::Current().Get<bundle_loading::BundleLoader>().DeserializeFromMemoryTable(
            memory, DeserializeMode::Prefab, Value(target));
    benchmark::DoNotOptimize(result.nodes);
    // Runs inside the timed loop, so creating and deleting the target scene count towards the
    // result.
    scenes.DeleteSceneById(target->GetStaticID());
  }
  scenes.DeleteSceneById(source->GetStaticID());
  bundle_loading::SetNeedPause({});
  // Counts children only, not the top node: 1000 iterations at Arg(200) report 200000 items.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadNodeTreeFromMemoryTable)->Arg(10)->Arg(200);

void BM_ContextPauseResume(benchmark::State& state) {
  bool stop = false;
  corelib::SuspendableContext context([&] {
    while (!stop) corelib::SuspendableContext::Pause();
  });
  for (auto _ : state) context.Resume();
  // Set before the last Resume, so that the body, waking inside Pause, sees the flag, leaves its
  // loop and returns instead of still being paused when the context is destroyed.
  stop = true;
  context.Resume();
}
BENCHMARK(BM_ContextPauseResume);

}  // namespace
}  // namespace glimmora::core::bundle
