// One frame of a keyframed post-effect chain: PostEffectRender.Update over 12 effects and 24 tracks of
// three keyed numbers each (four keys, curves of the engine), switching the effects and setting the
// parameters through their wrappers. Beside it, in effect_tracks_plain_bench.cpp, a plain C++ loop
// evaluating the same keys and writing the same values and switches into plain structs. Measured side
// by side in one run (run with --benchmark_repetitions and --benchmark_enable_random_interleaving,
// compare medians); the ratio render / plain is the figure (goal: within 1.5). A third run adds the
// reads of every effect field by name after each frame, as the effects' Process makes them.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_runtime.h"
#include "effect_tracks_shape.h"
#include "render/defaults/defined.h"
#include "render/filter/filter_queue.h"
#include "render/nodes/camera_node.h"
#include "runtime/runtime.h"
#include "templates/quillmere/post_effect_render.h"
#include "value/table.h"

namespace glimmora::bench {
namespace {

namespace quillmere = templates::quillmere;

using namespace effecttracks;

const char* const kNames[kParameters] = {"Amount", "Radius", "Mix"};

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
        times.push_back(value::Int(first + KeyFrame(k)));
        values.push_back(value::Num(KeyValue(t, p, k)));
      }
      entries.push_back(
          Record({{"ParameterIndex", value::Int(p + 1)},
                  {"Times", List(times)},
                  {"Values", Record({{"ComponentCount", value::Int(1)}, {"Value", List(values)}})}}));
    }
    tracks.push_back(Record({{"MaterialIndex", value::Int(t % kMaterials + 1)},
                             {"Track", List({value::Int(first), value::Int(first + kLength)})},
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

}  // namespace

BENCHMARK(BM_EffectTracks_PostEffectRender)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EffectTracks_PostEffectRenderAndReads)->Unit(benchmark::kMicrosecond);

}  // namespace glimmora::bench
