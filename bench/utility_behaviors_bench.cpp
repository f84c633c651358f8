// One frame of three utility behaviours on 100 nodes, each beside the same component calls made
// directly (compare the pairs' times):
//
//   BM_AutoPlay_Behaviours / _Direct         Animation_AutoPlay waiting out its delay: the timer read
//                                            and, per node, its animation, frame sequence and particle
//                                            component stopped;
//   BM_UvMove_Behaviours / _Direct           UvMoveBehavior: the running time advanced and written as
//                                            "_ElapsedTime" to each node's render;
//   BM_MaterialSwitch_Behaviours / _Direct   MaterialSwitchBehavior's switch of each node (its shared
//                                            material into the render's slot 1); the behaviour also
//                                            writes its warning line, here into a sink that drops it.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "behaviors/utility/animation_autoplay.h"
#include "behaviors/utility/material_switch_behavior.h"
#include "behaviors/utility/uvmove_behavior.h"
#include "bench_runtime.h"
#include "core/logging.h"
#include "platform/corelib/log.h"
#include "platform/corelib/timer_system.h"
#include "platform/tamrixcore/animation_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/frame_animation_component.h"
#include "platform/tamrixcore/material_system.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/particle_component.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/scene.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::behaviors::utility {
namespace {

// Each benchmark iteration covers all 100 nodes, so a reported time is for the whole group: 5
// microseconds would mean 50 nanoseconds per node.
constexpr int kNodes = 100;
// Used for the nodes' own renders, the shared material and the switch behaviour's path, so both
// sides of the switch pair work with the same material.
constexpr const char* kMaterial = "comm:documents/material/flatcolor.material";

// Fixture built at the top of every benchmark function, before its timed loop, so creating the
// runtime, scene and components is not measured. The library may call a benchmark function several
// times while it settles the iteration count, and each call starts from a fresh set.
struct Nodes {
  Nodes() {
    runtime::Current().Get<corelib::ILogSystem>().SetSink([](corelib::LogLevel, std::string_view) {});
    scene = runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().CreateScene("bench");
    for (int i = 0; i < kNodes; ++i) {
      tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
      scene->GetRootNode()->AttachNode(node);
      node->SetName("node");
      node->CreateComponent(tamrixcore::CT_TRANSFORM);
      auto render =
          std::static_pointer_cast<tamrixcore::RenderComponent>(node->CreateComponent(tamrixcore::CT_RENDER));
      // Material and mesh are both pushed before CreateResource, which comes last so that it has
      // them to work from.
      render->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(kMaterial));
      render->PushMetadata(tamrixcore::RenderObjectMeshMetadata::Quad());
      render->CreateResource();
      auto animation = std::static_pointer_cast<tamrixcore::AnimationComponent>(
          node->CreateComponent(tamrixcore::CT_ANIMATION));
      animation->AddAnimation("clip", 30, 30);
      auto player = std::static_pointer_cast<tamrixcore::FrameAnimationComponent>(
          node->CreateComponent(tamrixcore::CT_FRAME_PLAYER));
      player->AddAnimationEntity(4, 10);
      auto particle = std::static_pointer_cast<tamrixcore::ParticleComponent>(
          node->CreateComponent(tamrixcore::CT_PARTICLE));
      // One entry goes into each vector per pass, so index i names the same node in all five. The
      // direct loops rely on this, and on the size being kNodes.
      nodes.push_back(node);
      renders.push_back(render);
      animations.push_back(animation);
      players.push_back(player);
      particles.push_back(particle);
    }
    material = std::make_shared<tamrixcore::MaterialEntity>();
    material->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(kMaterial));
    material->CreateResource();
  }
  ~Nodes() { runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().DeleteScene(scene); }

  // Makes one B per node, in node order. Node is set before Awake, so it is already in place when
  // Awake runs; callers then only have to call Update.
  template <class B>
  std::vector<std::shared_ptr<B>> Each() {
    std::vector<std::shared_ptr<B>> made;
    for (const tamrixcore::NodePtr& node : nodes) {
      auto b = B::Make(runtime::Current().Get<value::ClassTable>());
      b->rawset("Node", value::Value(node));
      b->Awake();
      made.push_back(b);
    }
    return made;
  }

  // Declared first on purpose: rt and installed are initialised before the constructor body asks
  // for runtime::Current(), and rt is destroyed last, after the scene and component pointers below
  // have been released.
  runtime::OwnedRuntime rt;
  runtime::Runtime& installed = bench::Composed(rt);
  tamrixcore::ScenePtr scene;
  std::vector<tamrixcore::NodePtr> nodes;
  std::vector<std::shared_ptr<tamrixcore::RenderComponent>> renders;
  std::vector<std::shared_ptr<tamrixcore::AnimationComponent>> animations;
  std::vector<std::shared_ptr<tamrixcore::FrameAnimationComponent>> players;
  std::vector<std::shared_ptr<tamrixcore::ParticleComponent>> particles;
  tamrixcore::MaterialPtr material;
};

void BM_AutoPlay_Behaviours(benchmark::State& state) {
  Nodes n;
  auto autoplay = n.Each<AnimationAutoPlay>();
  for (auto& a : autoplay) {
    a->SetDelay(3600);
    a->Update(1.0 / 30);  // start; RESET turns to STOP
  }
  for (auto _ : state)
    for (auto& a : autoplay) a->Update(1.0 / 30);
  // Guards the measurement: a behaviour that had left STOP would have timed something other than
  // the waiting frame, so the run is reported as an error. Checking the first is enough because
  // all receive the same calls.
  if (autoplay.front()->GetState() != AnimationAutoPlay::State::STOP) state.SkipWithError("not waiting");
}
BENCHMARK(BM_AutoPlay_Behaviours);

void BM_AutoPlay_Direct(benchmark::State& state) {
  Nodes n;
  corelib::ITimerSystem& timer = runtime::Current().Get<corelib::ITimerSystem>();
  const double start = timer.GetTimevalue();
  for (auto _ : state)
    for (int i = 0; i < kNodes; ++i) {
      n.animations[i]->Stop();
      n.players[i]->StopEntities();
      n.particles[i]->Stop();
      // The timer is read again for every node, as each behaviour has its own delay to check.
      // DoNotOptimize keeps the otherwise unused comparison from being removed.
      benchmark::DoNotOptimize(timer.GetTimevalue() - start > 3600);
    }
}
BENCHMARK(BM_AutoPlay_Direct);

void BM_UvMove_Behaviours(benchmark::State& state) {
  Nodes n;
  auto uv = n.Each<UvMoveBehavior>();
  for (auto _ : state)
    for (auto& u : uv) u->Update(1.0 / 30);
  state.counters["elapsed"] = uv.front()->ElapsedTime();
}
BENCHMARK(BM_UvMove_Behaviours);

void BM_UvMove_Direct(benchmark::State& state) {
  Nodes n;
  std::vector<double> elapsed(kNodes, 0.0);
  // The slot is looked up once, outside the timing, so the loop passes an integer and not a name.
  const int slot = runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem().NewParameterSlot(
      tamrixcore::UNIFORM, kElapsedTime);
  for (auto _ : state)
    for (int i = 0; i < kNodes; ++i) {
      // Summed in double and narrowed to float only for the write, which limits drift over many
      // frames; 3000 iterations bring each entry to about 100.
      elapsed[i] += 1.0 / 30;
      n.renders[i]->SetParameter(slot, value::Value(maths::vector1{static_cast<float>(elapsed[i])}));
    }
}
BENCHMARK(BM_UvMove_Direct);

void BM_MaterialSwitch_Behaviours(benchmark::State& state) {
  Nodes n;
  // A single behaviour serves all the nodes, since SwitchMat takes the node as an argument; hence
  // no Each here.
  auto sw = MaterialSwitchBehavior::Make(glimmora::runtime::Current().Get<glimmora::value::ClassTable>());
  sw->SetMatpath(value::Value(kMaterial));
  sw->SwitchMat(n.nodes.front(), false);  // the shared material, made once
  for (auto _ : state)
    for (const tamrixcore::NodePtr& node : n.nodes) sw->SwitchMat(node, false);
}
BENCHMARK(BM_MaterialSwitch_Behaviours);

void BM_MaterialSwitch_Direct(benchmark::State& state) {
  Nodes n;
  for (auto _ : state)
    for (int i = 0; i < kNodes; ++i) {
      // The render is looked up inside the loop, although n.renders[i] already holds it, because
      // SwitchMat too is handed only a node.
      auto render = n.nodes[i]->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER);
      // From the second iteration on, slot 1 is given the material it was given before, so the
      // time is mostly that of a repeated assignment.
      render->ChangeMaterial(n.material, 1);
    }
}
BENCHMARK(BM_MaterialSwitch_Direct);

// The same calls and the behaviour's warning line, written as it writes it.
void BM_MaterialSwitch_DirectLogged(benchmark::State& state) {
  Nodes n;
  for (auto _ : state)
    for (int i = 0; i < kNodes; ++i) {
      auto render = n.nodes[i]->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER);
      // The text is built anew for each node, so string building and the logging call are timed,
      // while the sink set by Nodes keeps output cost out. The gap to BM_MaterialSwitch_Direct is
      // the price of this line.
      core::WARNING("SWITCH NODE MAT " + n.nodes[i]->GetName());
      render->ChangeMaterial(n.material, 1);
    }
}
BENCHMARK(BM_MaterialSwitch_DirectLogged);

}  // namespace
}  // namespace glimmora::behaviors::utility
