// One frame of a keyframed stylish chain of 8 materials (the library's blend layer), each named by
// one track keying 4 parameters over 5 interpolated keys: the chain's Update (every effect disabled,
// the windows, the key scans, the values made and set through the effects' parameter routes), beside
// a plain C++ loop doing the same arithmetic over the same keys and writing the same values straight
// into the same effects. Compare CPU time per frame, chain against the plain loop; the goal is 20 µs a
// frame for the chain.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench_runtime.h"
#include "filter/stylish/stylish_filters.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/post_effect_entity.h"
#include "render/nodes/camera_node.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"

namespace glimmora::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kMaterials = 8;
constexpr int kParameters = 4;
constexpr int kKeys = 5;
constexpr int kLoop = 120;

double KeyValue(int material, int parameter, int key) {
  return material * 0.5 + parameter * 0.25 + key * (key % 2 ? 1.0 : -0.5);
}
double KeyTime(int key) {
  return key * 25.0;
}
std::string ParameterName(int parameter) {
  return "Keyed" + std::to_string(parameter);
}

std::string ChainConfig() {
  std::string materials, tracks;
  for (int m = 0; m < kMaterials; ++m) {
    std::string parameters, values;
    for (int p = 0; p < kParameters; ++p) {
      parameters +=
          std::string(p ? "," : "") + R"({"Name": ")" + ParameterName(p) + R"(", "Type": "immediate"})";
      std::string table;
      for (int k = 0; k < kKeys; ++k)
        table += std::string(k ? "," : "") + R"({"Time": )" + std::to_string(KeyTime(k)) + R"(, "Value": )" +
                 std::to_string(KeyValue(m, p, k)) + "}";
      values += std::string(p ? "," : "") + R"({"ParameterIndex": )" + std::to_string(p + 1) +
                R"(, "Interpolate": true, "Table": [)" + table + "]}";
    }
    materials += std::string(m ? "," : "") +
                 R"({"Path": "comm:script/tamrixengine/posteffect/blendlayer", "Parameters": [)" +
                 parameters + "]}";
    tracks += std::string(m ? "," : "") + R"({"Start": 0, "Duration": )" + std::to_string(kLoop) +
              R"(, "MaterialIndex": )" + std::to_string(m + 1) + R"(, "ParameterValues": [)" + values + "]}";
  }
  return R"({"StylishFilters": {"Loop": )" + std::to_string(kLoop) +
         R"(, "MainCameraEffects": {"Materials": [)" + materials + R"(], "Tracks": [)" + tracks + "]}}}";
}

// The runtime with the Stylish layer active and the chain loaded from a package folder of its own.
struct ChainFixture {
  runtime::OwnedRuntime owned;
  fs::path folder = fs::temp_directory_path() / ("glimmora_stylish_bench_" + std::to_string(::getpid()));
  std::shared_ptr<render::CameraNode> main;
  std::unique_ptr<filter::StylishFilters> chain;

  ChainFixture() {
    runtime::Runtime& runtime = Composed(owned);
    auto& queue = runtime.Get<render::RenderQueue>();
    main = std::make_shared<render::CameraNode>();
    queue.Initialize(main);
    queue.Activate(render::LayerId("Output"));
    queue.Activate(render::LayerId("Stylish"));
    fs::create_directories(folder);
    std::ofstream(folder / "config.json") << ChainConfig();
    chain = std::make_unique<filter::StylishFilters>(runtime);
    feature::FeatureSetup setup;
    setup.layer = "Stylish";
    chain->Initialize(setup);
    chain->LoadConfig((folder / "config.json").string());
  }
  ~ChainFixture() {
    chain->ReleaseResource();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  std::vector<tamrixcore::PostEffectPtr> Effects() const {
    std::vector<tamrixcore::PostEffectPtr> effects;
    for (const auto& effect : chain->Sequence()->Render()->PostEffects()) effects.push_back(effect->post);
    return effects;
  }
};

void StylishChainFrame(benchmark::State& state) {
  ChainFixture fixture;
  if (fixture.Effects().size() != kMaterials) {
    state.SkipWithError("the chain did not load its eight materials");
    return;
  }
  for (auto _ : state) fixture.chain->Update(1.0 / 30);
}
BENCHMARK(StylishChainFrame)->Unit(benchmark::kMicrosecond);

// The same frame as plain C++: the keys in arrays, the same scan and mix, written into the effects.
void StylishChainPlainLoop(benchmark::State& state) {
  ChainFixture fixture;
  const std::vector<tamrixcore::PostEffectPtr> effects = fixture.Effects();
  if (effects.size() != kMaterials) {
    state.SkipWithError("the chain did not load its eight materials");
    return;
  }
  double keys[kMaterials][kParameters][kKeys];
  std::string names[kParameters];
  for (int p = 0; p < kParameters; ++p) names[p] = ParameterName(p);
  for (int m = 0; m < kMaterials; ++m)
    for (int p = 0; p < kParameters; ++p)
      for (int k = 0; k < kKeys; ++k) keys[m][p][k] = KeyValue(m, p, k);
  int frame = 0;
  for (auto _ : state) {
    const double f = frame;
    for (const auto& effect : effects) effect->Disable();
    for (int m = 0; m < kMaterials; ++m) {
      effects[static_cast<std::size_t>(m)]->Enable();
      for (int p = 0; p < kParameters; ++p) {
        double v = keys[m][p][kKeys - 1];
        for (int k = 0; k + 1 < kKeys; ++k)
          if (KeyTime(k) <= f && f < KeyTime(k + 1)) {
            v = keys[m][p][k] +
                (keys[m][p][k + 1] - keys[m][p][k]) * (f - KeyTime(k)) / (KeyTime(k + 1) - KeyTime(k));
            break;
          }
        effects[static_cast<std::size_t>(m)]->SetParameter(names[p], value::Num(v));
      }
    }
    frame = (frame + 1) % kLoop;
  }
}
BENCHMARK(StylishChainPlainLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace glimmora::bench
