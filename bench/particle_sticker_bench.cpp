// Particle stickers: one frame of three heads, each with a first-format particle sticker of three
// systems holding 1,000 living particles each, measured two ways in one run (run with
// --benchmark_repetitions and --benchmark_enable_random_interleaving, and compare medians):
//
//   BM_ParticleStickerFrame_Stickers  each head's sticker updated as its head target updates it (the
//                                     sticker plays: its nodes shown and started, each node's frame
//                                     kept and counted, its emitter advanced);
//   BM_ParticleStickerFrame_Emitters  the same nine emitters advanced directly by CPUEmitter::Update.
//
// Stickers / emitters is what the sticker and its nodes add to the engine's particle work.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_runtime.h"
#include "core/json/orvel_json.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/particles/cpu_emitter.h"
#include "render/defaults/defined.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/trans_node.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "sticker/particle/particle.h"

namespace glimmora::sticker {
namespace {

constexpr int kHeads = 3;
constexpr double kStep = 1.0 / 60.0;

// A system that fills to 1,000 particles in a second and keeps them (they outlive any run).
std::string System(const std::string& name) {
  return R"({"name": ")" + name + R"(",
    "startup_module": {"startsize": {"mode": "twoconstants", "constantmin": 0.01, "constantmax": 0.03},
      "startlifetime": {"mode": "constant", "constant": 1000000},
      "startspeed": {"mode": "twoconstants", "constantmin": 0.01, "constantmax": 0.05},
      "startcolor": {"mode": "color", "color": [1, 0.8, 0.3, 1]}},
    "emission_module": {"rateovertime": {"mode": "constant", "constant": 1000}},
    "shape_module": {"shape": "sphere", "radius": 0.12},
    "render_module": {"psmaterialdef": {"shader": "particles/additive"}},
    "size_module": {"size": {"mode": "curve", "curve": {"time": [0, 1], "value": [1, 0.5],
      "intangent": [0, 0], "outtangent": [0, 0], "length": 2}}}})";
}

const std::string kScene = R"({"gameobject": [{"name": "root"},
    {"name": "sparkles", "translation": [0, 0.03, -0.06], "children": [2, 3, 4]},
    {"name": "a"}, {"name": "b"}, {"name": "c"}],
  "particlesystemarray": [)" +
                           System("a") + "," + System("b") + "," + System("c") + "]}";

// Three heads with their stickers, filled to 1,000 particles a system.
struct Frame {
  Frame() {
    runtime::Runtime& runtime = bench::Composed(rt);
    render::SetDefaultSceneName("glimmoraScene");
    runtime.Get<tamrixcore::Engine>().GetFramework().SetResolution({1280, 720});
    main = std::make_shared<render::CameraNode>();
    main->CreateRealCameraProjection(0.01f, 20.0f);
    main->Recalculate();
    runtime.Get<render::RenderQueue>().Initialize(main);
    ParseParameters parameters;
    parameters.metascene = core::LoadJsonString(value::Value(kScene));
    for (int i = 0; i < kHeads; ++i) {
      auto head = std::make_shared<render::TransNode>();
      head->SetLocalPosition({-0.3f + 0.3f * i, 0.0f, -1.0f});
      auto sticker = std::make_shared<particle>(runtime, main);
      sticker->ParseConfig(
          core::LoadJsonString(value::Value(R"({"name": "sparkles", "positionType": "FACE"})")), parameters);
      sticker->SetRootNode(*head);
      sticker->SetShow(true);
      heads.push_back(head);
      stickers.push_back(sticker);
    }
    for (int k = 0; k < 70; ++k) Stickers();
  }
  void Stickers() {
    for (const auto& sticker : stickers) sticker->Update(kStep, state);
  }
  void Emitters() {
    for (const auto& sticker : stickers)
      for (const auto& node : sticker->particles) node->CpuEmitter()->Update(kStep);
  }
  std::size_t Particles() const {
    std::size_t count = 0;
    for (const auto& sticker : stickers)
      for (const auto& node : sticker->particles) count += node->CpuEmitter()->GetParticleCount();
    return count;
  }

  runtime::OwnedRuntime rt;
  std::shared_ptr<render::CameraNode> main;
  std::vector<std::shared_ptr<render::TransNode>> heads;
  std::vector<std::shared_ptr<particle>> stickers;
  const detection_sources::ActionList none;
  HeadState state{nullptr, maths::vector3(0, 0, -1), maths::Quaternion(1, 0, 0, 0), &none};
};

void BM_ParticleStickerFrame_Stickers(benchmark::State& state) {
  Frame frame;
  for (auto _ : state) frame.Stickers();
  state.counters["particles"] = static_cast<double>(frame.Particles());
}
BENCHMARK(BM_ParticleStickerFrame_Stickers)->Unit(benchmark::kMicrosecond);

void BM_ParticleStickerFrame_Emitters(benchmark::State& state) {
  Frame frame;
  for (auto _ : state) frame.Emitters();
  state.counters["particles"] = static_cast<double>(frame.Particles());
}
BENCHMARK(BM_ParticleStickerFrame_Emitters)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace glimmora::sticker
