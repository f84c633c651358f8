// The cost of the component event wrappers: a scene pass over components that nobody listens to
// (one listener test each), and over recognition components with a listened face type.
#include <benchmark/benchmark.h>

#include "blueprint/defined/bluedefined.h"
#include "blueprint/events/event_dispatcher.h"
#include "core/value/function.h"
#include "core/value/table.h"
#include "engine/components/component_wrappers.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/vision/recognition_component.h"

namespace {
using namespace glimmora;

void BM_PassOverUnlistenedComponents(benchmark::State& state) {
  engine::components::InstallComponentWrappers();
  auto scene = tamrixcore::Scene::Make("bench");
  for (int i = 0; i < state.range(0); ++i) {
    auto node = scene->CreateNode(tamrixcore::CT_NODE);
    node->CreateComponent(vision::CT_CV_RECOGNITION);
    node->CreateComponent(tamrixcore::CT_ANIMATION);
    node->CreateComponent(tamrixcore::CT_RIGID_BODY);
  }
  auto& registry = engine::components::HookRegistry::Instance();
  for (auto _ : state) registry.Update(scene, 1.0 / 30.0);
  state.SetItemsProcessed(state.iterations() * state.range(0) * 3);
  scene->Release();
}
BENCHMARK(BM_PassOverUnlistenedComponents)->Arg(10)->Arg(100);

void BM_ListenedFaceRecords(benchmark::State& state) {
  engine::components::InstallComponentWrappers();
  auto& bus = blueprint::EventDispatcher::Instance();
  bus.ClearCallbacks();
  auto scene = tamrixcore::Scene::Make("bench");
  auto node = scene->CreateNode(tamrixcore::CT_NODE);
  auto rec = std::dynamic_pointer_cast<vision::RecognitionComponent>(
      node->CreateComponent(vision::CT_CV_RECOGNITION));
  auto face = core::Table::Make();
  for (int k = 1; k <= 434; ++k) face->push(core::Num(k));
  auto map = core::Table::Make();
  map->rawset(core::Int(vision::RecognitionComponent::cvFace),
              core::Value(core::Table::List({core::Value(face)})));
  rec->SetResult(core::Value(map));
  auto owner = core::Table::Make();
  auto f = core::MakeFunction("listener", [](const core::Values&) -> core::Values { return {}; });
  bus.RegisterCallback(core::Value(rec->GetContentPath()), core::Int(vision::RecognitionComponent::cvFace), f,
                       core::Value(owner));
  auto& registry = engine::components::HookRegistry::Instance();
  for (auto _ : state) registry.Update(scene, 1.0 / 30.0);
  bus.ClearCallbacks();
  scene->Release();
}
BENCHMARK(BM_ListenedFaceRecords);

}  // namespace
