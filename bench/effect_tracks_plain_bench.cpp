// The plain C++ reference of the effect-track benchmarks (effect_tracks_bench.cpp): the same keys
// evaluated (a binary search and a straight line between neighbours) and the same values and switches
// written into plain structs.
//
// It is the figure's denominator, so its time must not move when other code changes. Its code here
// depends on nothing else in the benchmark, and its frames run in a function of their own that starts
// on a 64-byte boundary: the same bytes at the same offsets in every cache line and fetch window
// whatever the linker puts before it (inline in the render's benchmark, its time moved with the code
// placed before it).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "effect_tracks_shape.h"

namespace glimmora::bench {
namespace {

using namespace effecttracks;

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

std::vector<PlainTrack> PlainTracks() {
  std::vector<PlainTrack> tracks;
  for (int t = 0; t < kTracks; ++t) {
    PlainTrack track{t % kMaterials, FirstOf(t), FirstOf(t) + kLength, {}};
    for (int p = 0; p < kParameters; ++p)
      for (int k = 0; k < kKeys; ++k) {
        track.parameters[p].positions[k] = static_cast<double>(KeyFrame(k)) / static_cast<double>(kLength);
        track.parameters[p].values[k] = KeyValue(t, p, k);
      }
    tracks.push_back(track);
  }
  return tracks;
}

// The frames, in a function of their own placed on a 64-byte boundary (see above).
__attribute__((noinline, aligned(64))) void RunPlainFrames(benchmark::State& state,
                                                           const std::vector<PlainTrack>& tracks,
                                                           std::vector<PlainEffect>& effects) {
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

void BM_EffectTracks_PlainLoop(benchmark::State& state) {
  const std::vector<PlainTrack> tracks = PlainTracks();
  std::vector<PlainEffect> effects(kMaterials);
  RunPlainFrames(state, tracks, effects);
}

}  // namespace

BENCHMARK(BM_EffectTracks_PlainLoop)->Unit(benchmark::kMicrosecond);

}  // namespace glimmora::bench
