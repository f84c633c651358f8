// A frame of a game's two particle manipulators, measured two ways in one run (run with
// --benchmark_repetitions and --benchmark_enable_random_interleaving, and compare medians):
//
//   BM_Manipulators_Game  two slowdown manipulators made by a game, each over an emitter of 1,000
//                         particles, updated with the open mouth seen and moving a little every frame:
//                         the trigger looked up, the parameter reset, a triggered callback, the
//                         offset (with an offset callback) and scale (with a scale callback), the hooks
//                         called by name, the emitter's multiplier, offset and scale set and advanced;
//   BM_Manipulators_Raw   the same two emitters advanced directly with the same multiplier, offset and
//                         scale values.
//
// Game / raw is the figure (goal: within 1.1). Each reports the first emitter's particle count.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench_runtime.h"
#include "core/global_flags.h"
#include "detection_sources/base_video_detect.h"
#include "detection_sources/desktop_sources.h"
#include "detection_sources/videodecet.h"
#include "minigame/lightgame.h"
#include "minigame/manipulatepartical/slowdown.h"
#include "render/nodes/particle_node.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::minigame::manipulatepartical {
namespace {

constexpr double kFrame = 1.0 / 30;
constexpr std::int64_t kOpenMouth = 4;
// 1,000 particles a second living 2 s: the pool (1,000 at most) stays full.
constexpr const char* kEmitter = R"({"Type": "CPU", "Data": {"Affector": [
  {"Affect": 0, "DataType": 0, "Constant": true, "Value": [1000]},
  {"Affect": 1, "DataType": 0, "Constant": true, "Value": [2]},
  {"Affect": 2, "DataType": 0, "Constant": true, "Value": [0.3]}]}})";

// The game's package folder, removed with the scene.
struct Folder {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("glimmora-manipulators-bench-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
  Folder() { std::filesystem::create_directories(path / "game"); }
  ~Folder() { std::filesystem::remove_all(path); }
  std::string Write(const std::string& relative, const std::string& contents) const {
    std::ofstream(path / relative) << contents;
    return (path / relative).string();
  }
};

class MouthSource : public detection_sources::basevideodetect {
 public:
  const detection_sources::PersonActions& GetActions() override { return actions; }
  detection_sources::PersonActions actions = detection_sources::PersonActions(3);
};

struct Scene {
  explicit Scene(runtime::Runtime& runtime) {
    core::SetFlag("_PLATFORM_WINDOWS", value::Value::boolean(true));
    runtime.Get<detection_sources::DesktopSources>().file = [this] { return source; };
    runtime.Get<detection_sources::videodecet>().ChooseSource(runtime);
    auto action = std::make_shared<detection::actioninfo>(detection::FrameSize(720.0f, 1280.0f));
    action->actionid = kOpenMouth;
    action->center = maths::vector2(0.5f, 0.5f);
    action->rect = maths::vector4(0.4f, 0.4f, 0.6f, 0.6f);
    source->actions[0].push_back(action);
    package.Write("game/fx.json", kEmitter);
    package.Write("game/main.lua", R"(
local slowdown = require "lightgame.manipulatepartical.slowdown"
local game = {}
function game:Initialize(camera, config, rootdir)
  self.made = {}
  for i = 1, 2 do
    local m = slowdown(rootdir .. "fx.json", 4, 0)
    m:RegisterTriggeredCallback("Scale", {{0, 1}, {1, 2}})
    m:RegisterGlobalOffsetCallback("Z", {{0, 0}, {1, 0.001}})
    m:RegisterGlobalScaleCallback("X", {{0, 1}, {1, 1.5}})
    self.made[i] = m
  end
end
return game
)");
    runtime.Get<lightgame>().Initialize(value::Value());
    runtime.Get<lightgame>().LoadConfig(
        package.Write("game/config.json", R"({"lightgame": {"mainscript": "main.lua"}})"));
    value::TablePtr made = runtime.Get<lightgame>().Game().asTable()->get("made").asTable();
    for (std::int64_t i = 1; i <= 2; ++i)
      manipulators.push_back(std::dynamic_pointer_cast<slowdown>(made->get(value::Int(i)).asTable()));
  }
  // The mouth moves a little every frame.
  void Move(int frame) const {
    const float x = 0.5f + 0.002f * static_cast<float>(frame % 5);
    source->actions[0][0]->center = maths::vector2(x, 0.5f);
  }

  std::shared_ptr<MouthSource> source = std::make_shared<MouthSource>();
  Folder package;
  std::vector<std::shared_ptr<slowdown>> manipulators;
};

void BM_Manipulators_Game(benchmark::State& state) {
  runtime::OwnedRuntime owned;
  Scene scene(bench::Composed(owned));
  for (int warm = 0; warm < 60; ++warm)
    for (const auto& m : scene.manipulators) m->Update(kFrame);
  int frame = 0;
  for (auto _ : state) {
    scene.Move(++frame);
    for (const auto& m : scene.manipulators) m->Update(kFrame);
  }
  state.counters["particles"] =
      static_cast<double>(scene.manipulators[0]->Emitter()->CpuEmitter()->GetParticleCount());
}
BENCHMARK(BM_Manipulators_Game);

void BM_Manipulators_Raw(benchmark::State& state) {
  runtime::OwnedRuntime owned;
  Scene scene(bench::Composed(owned));
  std::vector<std::shared_ptr<render::ParticleNode>> emitters;
  for (const auto& m : scene.manipulators) emitters.push_back(m->Emitter());
  // The values the manipulators' callbacks give at the sound level of the run (read once).
  const double volume = scene.manipulators[0]->GetVolume();
  const double multiplier = LinearCurve(volume, {{0, 1}, {1, 2}});
  const maths::vector3 offset(0, 0, static_cast<float>(LinearCurve(volume, {{0, 0}, {1, 0.001}})));
  const maths::vector3 scale(static_cast<float>(LinearCurve(volume, {{0, 1}, {1, 1.5}})), 1, 1);
  auto step = [&] {
    for (const auto& e : emitters) {
      e->ResetParamMultipiler();
      e->SetParamMultipiler("Scale", multiplier);
      e->SetGlobalOffset(offset);
      e->SetGlobalScale(scale);
      e->AsyncUpdate(kFrame);
    }
  };
  for (int warm = 0; warm < 60; ++warm) step();
  for (auto _ : state) step();
  state.counters["particles"] = static_cast<double>(emitters[0]->CpuEmitter()->GetParticleCount());
}
BENCHMARK(BM_Manipulators_Raw);

}  // namespace
}  // namespace glimmora::minigame::manipulatepartical
