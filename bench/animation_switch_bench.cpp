// A switch and the machine steps that carry it out, AnimationSwitch over ten clips (10 states, 90
// transitions and parameters in the animation component's machine) beside a plain state machine
// over arrays doing the same work (compare the pair's times):
//
//   BM_AnimationSwitch_Behaviour   SwitchAnimationByIdx to the next clip (lowering the last
//                                  parameter, finding the state by motion name, raising the
//                                  transition's parameter), then two updates of the component: the
//                                  first starts the transition, the second ends it in the new state
//                                  (the clip's length looked up, the shown clip set);
//   BM_AnimationSwitch_Plain       the same steps over vectors of names, transition sources,
//                                  destinations and parameter flags, the clip's length from a map.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "behaviors/animation/animation_switch.h"
#include "bench_runtime.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/animation_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/scene.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::behaviors::animation {
namespace {

constexpr int kClips = 10;
constexpr double kStep = 0.2;  // longer than a transition

std::string ClipName(int i) {
  return "clip" + std::to_string(i);
}

void BM_AnimationSwitch_Behaviour(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  bench::Composed(rt);
  runtime::Current().Get<corelib::ILogSystem>().SetSink([](corelib::LogLevel, std::string_view) {});
  std::string list;
  for (int i = 0; i < kClips; ++i) list += (i ? ", \"" : "\"") + ClipName(i) + "\"";
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "glimmora-animation-switch-bench.json";
  std::ofstream(file) << "{\"name\": [" << list << "]}";
  const std::string info = file.string();
  auto scene = runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().CreateScene("bench");
  auto node = scene->CreateNode(tamrixcore::CT_NODE);
  scene->GetRootNode()->AttachNode(node);
  auto animation = std::static_pointer_cast<tamrixcore::AnimationComponent>(
      node->CreateComponent(tamrixcore::CT_ANIMATION));
  for (int i = 0; i < kClips; ++i) {
    animation->AddAnimation(ClipName(i), 30, 30.0);
    animation->Loop(ClipName(i), true);
  }
  auto s = AnimationSwitch::Make(glimmora::runtime::Current().Get<glimmora::value::ClassTable>());
  s->rawset("Node", value::Value(node));
  s->SetAnimationInfoPath(info);
  s->Awake();
  s->Start();
  std::filesystem::remove(file);
  if (animation->StateMachines()[0]->Transitions.size() != kClips * (kClips - 1))
    state.SkipWithError("machine");
  s->SwitchAnimationByIdx(1);
  s->Run();
  std::int64_t next = 1;
  for (auto _ : state) {
    next = next % kClips + 1;
    s->SwitchAnimationByIdx(next);
    animation->Update(kStep);
    animation->Update(kStep);
  }
  if (animation->GetCurrentAnimationName() != s->ClipNames()[static_cast<std::size_t>(next - 1)])
    state.SkipWithError("did not switch");
}
BENCHMARK(BM_AnimationSwitch_Behaviour);

// The plain machine: states by index, transitions as parallel arrays.
struct Plain {
  std::vector<std::string> motions, infoNames;
  std::vector<int> src, dst, param;
  std::vector<bool> raised;
  std::map<std::string, double> lengths;
  int current = -1, active = -1, raisedParam = -1;
  double time = 0, transitionTime = 0;
  std::string shown;

  Plain() {
    for (int i = 0; i < kClips; ++i) {
      motions.push_back(ClipName(i));
      infoNames.push_back(ClipName(i));
      lengths[ClipName(i)] = 1.0;
    }
    for (int i = 0; i < kClips; ++i)
      for (int j = i + 1; j < kClips; ++j)
        for (auto [a, b] : {std::pair{i, j}, std::pair{j, i}}) {
          src.push_back(a);
          dst.push_back(b);
          param.push_back(static_cast<int>(raised.size()));
          raised.push_back(false);
        }
  }
  void Switch(std::int64_t k) {
    if (k < 1 || k > static_cast<std::int64_t>(infoNames.size()) || active >= 0) return;
    const std::string& name = infoNames[static_cast<std::size_t>(k - 1)];
    if (raisedParam >= 0) raised[static_cast<std::size_t>(raisedParam)] = false;
    raisedParam = -1;
    int found = -1;
    for (int i = 0; i < kClips; ++i)
      if (motions[static_cast<std::size_t>(i)] == name) found = i;
    if (found < 0 || current < 0) return;
    for (std::size_t t = 0; t < src.size(); ++t)
      if (src[t] == current && dst[t] == found) {
        raisedParam = param[t];
        raised[static_cast<std::size_t>(raisedParam)] = true;
        current = found;
      }
  }
  void Update(double dt) {
    if (active >= 0) {
      transitionTime += dt;
      time += dt;
      if (transitionTime >= 0.1) active = -1;
    } else {
      for (std::size_t t = 0; t < src.size(); ++t)
        if (src[t] == current && raised[static_cast<std::size_t>(param[t])]) {
          active = static_cast<int>(t);
          transitionTime = time = 0;
          break;
        }
    }
    const std::string& motion =
        motions[static_cast<std::size_t>(active >= 0 ? dst[static_cast<std::size_t>(active)] : current)];
    time = std::fmod(time, lengths.find(motion)->second);
    if (shown != motion) shown = motion;
  }
};

void BM_AnimationSwitch_Plain(benchmark::State& state) {
  Plain p;
  p.current = 0;
  std::int64_t next = 1;
  for (auto _ : state) {
    next = next % kClips + 1;
    p.Switch(next);
    p.Update(kStep);
    p.Update(kStep);
    benchmark::DoNotOptimize(p.time);
  }
  if (p.shown != ClipName(static_cast<int>(next - 1))) state.SkipWithError("did not switch");
}
BENCHMARK(BM_AnimationSwitch_Plain);

}  // namespace
}  // namespace glimmora::behaviors::animation
