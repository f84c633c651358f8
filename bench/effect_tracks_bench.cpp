// One frame of a keyframed post-effect chain: PostEffectRender.Update over 12 effects and 24 tracks of
// three keyed numbers each (four keys, curves of the engine), switching the effects and setting the
// parameters through their wrappers. Beside it a plain C++ loop evaluating the same keys (a binary
// search and a straight line between neighbours) and writing the same values and switches into plain
// structs. Measured side by side in one run (run with --benchmark_repetitions and
// --benchmark_enable_random_interleaving, compare medians); the ratio render / plain is the figure
// (goal: within 1.5). A third run adds the reads of every effect field by name after each frame, as the
// effects' Process makes them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "bench_runtime.h"
#include "render/defaults/defined.h"
#include "render/filter/filter_queue.h"
#include "render/nodes/camera_node.h"
#include "runtime/runtime.h"
#include "templates/quillmere/post_effect_render.h"
#include "value/table.h"

namespace glimmora::bench {
namespace {

namespace quillmere = templates::quillmere;

constexpr int kMaterials = 12, kTracks = 24, kParameters = 3, kKeys = 4, kFrames = 160;
const char* const kNames[kParameters] = {"Amount", "Radius", "Mix"};

// Track t drives material t % 12 over frames [first, first + 79], half of them from 0, half from 60.
std::int64_t FirstOf(int t) {
  return t < kMaterials ? 0 : 60;
}
double KeyValue(int t, int p, int k) {
  return (t + 1) * 0.5 + p * 2.0 + ((k * 7 + t) % 5);
}

value::Value List(std::vector<value::Value> items) {
  value::TablePtr t = value::Table::Make();
  for (value::Value& item : items) t->push(std::move(item));
  return value::Value(t);
}
value::Value Record(std::vector<std::pair<const char*, value::Value>> fields) {
  value::TablePtr t = value::Table::Make();
  for (auto& [key, v] : fields) t->rawset(key, std::move(v));
  return value::Value(t);
}

value::Value Materials() {
  std::vector<value::Value> materials;
  for (int m = 0; m < kMaterials; ++m) {
    std::vector<value::Value> names;
    for (const char* name : kNames) names.emplace_back(name);
    materials.push_back(Record({{"Name", value::Value("effect" + std::to_string(m))},
                                {"Path", value::Value("comm:script/bench/effect" + std::to_string(m))},
                                {"Parameters", List(names)}}));
  }
  return List(materials);
}

value::Value Tracks() {
  std::vector<value::Value> tracks;
  for (int t = 0; t < kTracks; ++t) {
    const std::int64_t first = FirstOf(t);
    std::vector<value::Value> entries;
    for (int p = 0; p < kParameters; ++p) {
      std::vector<value::Value> times, values;
      for (int k = 0; k < kKeys; ++k) {
        times.push_back(value::Int(first + k * 79 / (kKeys - 1)));
        values.push_back(value::Num(KeyValue(t, p, k)));
      }
      entries.push_back(
          Record({{"ParameterIndex", value::Int(p + 1)},
                  {"Times", List(times)},
                  {"Values", Record({{"ComponentCount", value::Int(1)}, {"Value", List(values)}})}}));
    }
    tracks.push_back(Record({{"MaterialIndex", value::Int(t % kMaterials + 1)},
                             {"Track", List({value::Int(first), value::Int(first + 79)})},
                             {"ParameterValues", List(entries)}}));
  }
  return List(tracks);
}

// The chain of kMaterials effects with their three fields, and the frame loop over it; `read` reads
// every field of every effect by name after each Update, as the effects' Process does in a frame.
void RunRender(benchmark::State& state, bool read) {
  runtime::OwnedRuntime owned;
  runtime::Runtime& rt = Composed(owned);
  render::SetDefaultSceneName("glimmoraScene");
  auto main = std::make_shared<render::CameraNode>();
  main->CreateRealCameraProjection(0.01f, 20.0f);
  main->LookAt(maths::vector3(0.0f), maths::vector3(0.0f, 0.0f, -1.0f), maths::vector3(0.0f, 1.0f, 0.0f));
  render::filterqueue(rt).Initialize(main, 1, maths::vector2(64, 64));
  {
    quillmere::PostEffectRender render(rt, Materials(), Tracks(), quillmere::kRectRender);
    if (render.effects.size() != kMaterials) state.SkipWithError("the chain was not made");
    for (const auto& effect : render.effects)
      for (const char* name : kNames) effect->post->SetParameter(name, value::Num(0));
    std::int64_t frame = 0;
    for (auto _ : state) {
      render.Update(frame % kFrames + 1);
      if (read)
        for (const auto& effect : render.effects)
          for (const char* name : kNames) benchmark::DoNotOptimize(effect->post->GetParameter(name));
      ++frame;
    }
    benchmark::DoNotOptimize(render.effects[0]->post->GetParameter(kNames[0]));
  }
  render::filterqueue(rt).Clear();
}

void BM_EffectTracks_PostEffectRender(benchmark::State& state) {
  RunRender(state, false);
}

// The same with the effects reading their fields after each frame's Update: the values written as
// numbers reach the field table at the first read.
void BM_EffectTracks_PostEffectRenderAndReads(benchmark::State& state) {
  RunRender(state, true);
}

// ---- The plain loop ----

struct PlainKeys {
  std::array<double, kKeys> positions, values;
};
struct PlainTrack {
  int material;
  std::int64_t first, last;
  std::array<PlainKeys, kParameters> parameters;
};
struct PlainEffect {
  bool enabled = false;
  std::array<double, kParameters> values{};
};

double Evaluate(const PlainKeys& keys, double p) {
  if (p <= keys.positions.front()) return keys.values.front();
  if (p >= keys.positions.back()) return keys.values.back();
  const auto right =
      std::upper_bound(keys.positions.begin(), keys.positions.end(), p) - keys.positions.begin();
  const double a = keys.positions[right - 1], b = keys.positions[right];
  return keys.values[right - 1] + (keys.values[right] - keys.values[right - 1]) * (p - a) / (b - a);
}

void BM_EffectTracks_PlainLoop(benchmark::State& state) {
  std::vector<PlainTrack> tracks;
  for (int t = 0; t < kTracks; ++t) {
    PlainTrack track{t % kMaterials, FirstOf(t), FirstOf(t) + 79, {}};
    for (int p = 0; p < kParameters; ++p)
      for (int k = 0; k < kKeys; ++k) {
        track.parameters[p].positions[k] = static_cast<double>(k * 79 / (kKeys - 1)) / 79.0;
        track.parameters[p].values[k] = KeyValue(t, p, k);
      }
    tracks.push_back(track);
  }
  std::vector<PlainEffect> effects(kMaterials);
  std::int64_t frame = 0;
  for (auto _ : state) {
    const std::int64_t f = frame % kFrames;
    for (PlainEffect& effect : effects) effect.enabled = false;
    for (const PlainTrack& track : tracks) {
      if (f < track.first || f > track.last) continue;
      PlainEffect& effect = effects[static_cast<std::size_t>(track.material)];
      effect.enabled = true;
      const double p = static_cast<double>(f - track.first) / static_cast<double>(track.last - track.first);
      for (int k = 0; k < kParameters; ++k) effect.values[k] = Evaluate(track.parameters[k], p);
    }
    benchmark::DoNotOptimize(effects.data());
    benchmark::ClobberMemory();
    ++frame;
  }
}

}  // namespace

BENCHMARK(BM_EffectTracks_PostEffectRender)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EffectTracks_PostEffectRenderAndReads)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EffectTracks_PlainLoop)->Unit(benchmark::kMicrosecond);

}  // namespace glimmora::bench
