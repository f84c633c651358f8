// The cost of the component event wrappers: a scene pass over components that nobody listens to
// (one listener test each), and over recognition components with a listened face type.
#include <benchmark/benchmark.h>

#include "bench_runtime.h"
#include "blueprint_defined/bluedefined.h"
#include "blueprint_events/event_dispatcher.h"
#include "engine/components/component_wrappers.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/vision/recognition_component.h"
#include "runtime/runtime.h"
#include "value/function.h"
#include "value/table.h"

namespace {
using namespace glimmora;

// Times HookRegistry::Update over a whole scene, once with components that have no listener and
// once with a single recognition component whose face type has one. Both benchmarks build the
// engine layer first and then take the registry from the current runtime. Everything else is set
// up before the loop, so only the pass itself is measured.
void BM_PassOverUnlistenedComponents(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  bench::EngineLayer(rt);  // the engine layer installs the component wrappers
  auto scene = tamrixcore::Scene::Make("bench");
  for (int i = 0; i < state.range(0); ++i) {
    auto node = scene->CreateNode(tamrixcore::CT_NODE);
    node->CreateComponent(vision::CT_CV_RECOGNITION);
    node->CreateComponent(tamrixcore::CT_ANIMATION);
    node->CreateComponent(tamrixcore::CT_RIGID_BODY);
  }
  auto& registry = runtime::Current().Get<engine::components::HookRegistry>();
  for (auto _ : state) registry.Update(scene, 1.0 / 30.0);
  // Each node carries three components, so an argument of 100 counts 300 items per pass and the
  // rate reads as components per second.
  state.SetItemsProcessed(state.iterations() * state.range(0) * 3);
  scene->Release();
}
BENCHMARK(BM_PassOverUnlistenedComponents)->Arg(10)->Arg(100);

void BM_ListenedFaceRecords(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  bench::EngineLayer(rt);  // the engine layer installs the component wrappers
  auto& bus = runtime::Current().Get<blueprint_events::EventDispatcher>();
  // Leaves the listener registered below as the only one on the dispatcher.
  bus.ClearCallbacks();
  auto scene = tamrixcore::Scene::Make("bench");
  auto node = scene->CreateNode(tamrixcore::CT_NODE);
  auto rec = std::dynamic_pointer_cast<vision::RecognitionComponent>(
      node->CreateComponent(vision::CT_CV_RECOGNITION));
  auto face = value::Table::Make();
  // One face is a flat list of the numbers 1 to 434. The result maps the face type to a list of
  // faces, here with this single entry.
  for (int k = 1; k <= 434; ++k) face->push(value::Num(k));
  auto map = value::Table::Make();
  map->rawset(value::Int(vision::RecognitionComponent::cvFace),
              value::Value(value::Table::List({value::Value(face)})));
  // Set once, so every pass works on the same result.
  rec->SetResult(value::Value(map));
  auto owner = value::Table::Make();
  // Does nothing and returns no values, so the listener's own work adds next to nothing to the
  // figure.
  auto f = value::MakeFunction("listener", [](const value::Values&) -> value::Values { return {}; });
  // The listener is registered under this component's own content path and the same type key as
  // the result.
  bus.RegisterCallback(value::Value(rec->GetContentPath()), value::Int(vision::RecognitionComponent::cvFace),
                       f, value::Value(owner));
  auto& registry = runtime::Current().Get<engine::components::HookRegistry>();
  for (auto _ : state) registry.Update(scene, 1.0 / 30.0);
  // Drops the registration before the scene it refers to is released.
  bus.ClearCallbacks();
  scene->Release();
}
BENCHMARK(BM_ListenedFaceRecords);

}  // namespace
