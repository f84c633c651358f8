#include <benchmark/benchmark.h>

#include "core/bundle/bundle_system.h"
#include "core/bundle/loading/bundle_loader.h"
#include "core/bundle/loading/install.h"
#include "core/bundle/loading/need_pause.h"
#include "platform/corelib/suspendable_context.h"
#include "platform/engine/engine.h"

namespace glimmora::core::bundle {
namespace {

// A node of `state.range(0)` children, each with a light component, read back from its memory table.
void BM_LoadNodeTreeFromMemoryTable(benchmark::State& state) {
  InstallBundleLoading();
  SetNeedPause([] {});
  auto& scenes = engine::Engine::Instance().GetSceneManager();
  engine::ScenePtr source = scenes.CreateScene("bench source");
  engine::NodePtr top = source->CreateNode(engine::CT_NODE);
  for (int i = 0; i < state.range(0); ++i) {
    engine::NodePtr child = source->CreateNode(engine::CT_NODE);
    child->SetName("n" + std::to_string(i));
    child->CreateComponent(engine::CT_LIGHT);
    top->AttachNode(child);
  }
  TablePtr memory = BundleSystem::Instance().SerializeToMemoryTable(Value(top));
  for (auto _ : state) {
    engine::ScenePtr target = scenes.CreateScene("bench target");
    LoadResult result =
        BundleLoader::Instance().DeserializeFromMemoryTable(memory, DeserializeMode::Prefab, Value(target));
    benchmark::DoNotOptimize(result.nodes);
    scenes.DeleteSceneById(target->GetStaticID());
  }
  scenes.DeleteSceneById(source->GetStaticID());
  SetNeedPause({});
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadNodeTreeFromMemoryTable)->Arg(10)->Arg(200);

void BM_ContextPauseResume(benchmark::State& state) {
  bool stop = false;
  corelib::SuspendableContext context([&] {
    while (!stop) corelib::SuspendableContext::Pause();
  });
  for (auto _ : state) context.Resume();
  stop = true;
  context.Resume();
}
BENCHMARK(BM_ContextPauseResume);

}  // namespace
}  // namespace glimmora::core::bundle
