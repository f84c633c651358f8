#pragma once
// Two sides of a figure timed in alternating turns within one benchmark, for figures on a loaded,
// shared machine where separate benchmarks see different loads: each turn runs `frames` frames of one
// side (a GPU side's frame ends waiting for the GPU), timed in process CPU time (which counts the
// software rasteriser's threads too and hardly grows with the machine's load) and in wall time. The
// sides take turns as a, b, b, a, a, b, ... so that neither always follows the other; each pair of
// neighbouring turns gives one ratio a / b.
//
// Counters: "ratio_cpu" and "ratio_wall", the medians of the per-pair ratios, with "ratio_cpu_p10",
// "ratio_cpu_p90", "ratio_wall_p10" and "ratio_wall_p90" for their spread; "a_cpu_ms", "b_cpu_ms",
// "a_wall_ms" and "b_wall_ms", the medians of a frame's time on each side; "pairs". Run long enough for
// many pairs: --benchmark_min_time=30 (30s on Google Benchmark 1.8).
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace glimmora::bench {

// Seconds of process CPU time (all its threads) and of wall time.
struct TurnClock {
  double cpu = 0, wall = 0;
  static TurnClock Now() {
    timespec cpu{}, wall{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    clock_gettime(CLOCK_MONOTONIC, &wall);
    return {static_cast<double>(cpu.tv_sec) + 1e-9 * static_cast<double>(cpu.tv_nsec),
            static_cast<double>(wall.tv_sec) + 1e-9 * static_cast<double>(wall.tv_nsec)};
  }
};

// The value below which `share` of the values lie (nearest rank); 0 for none.
inline double Quantile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

// A side answers Enter() (makes its context current; untimed) and Frame().
template <class A, class B>
void PairedTurns(benchmark::State& state, A& a, B& b, int frames) {
  struct Turn {
    double cpu = 0, wall = 0;
  };
  const auto turn = [frames](auto& side) {
    side.Enter();
    const TurnClock start = TurnClock::Now();
    for (int f = 0; f < frames; ++f) side.Frame();
    const TurnClock end = TurnClock::Now();
    return Turn{(end.cpu - start.cpu) / frames, (end.wall - start.wall) / frames};
  };
  // One untimed frame of each side first, so that work done once (programs compiled, first uploads)
  // falls in no turn.
  a.Enter();
  a.Frame();
  b.Enter();
  b.Frame();
  std::vector<double> cpuRatios, wallRatios, aCpu, bCpu, aWall, bWall;
  bool aFirst = true;
  for (auto _ : state) {
    Turn ta, tb;
    if (aFirst) {
      ta = turn(a);
      tb = turn(b);
    } else {
      tb = turn(b);
      ta = turn(a);
    }
    aFirst = !aFirst;
    if (tb.cpu > 0) cpuRatios.push_back(ta.cpu / tb.cpu);
    if (tb.wall > 0) wallRatios.push_back(ta.wall / tb.wall);
    aCpu.push_back(ta.cpu);
    bCpu.push_back(tb.cpu);
    aWall.push_back(ta.wall);
    bWall.push_back(tb.wall);
  }
  state.counters["ratio_cpu"] = Quantile(cpuRatios, 0.5);
  state.counters["ratio_cpu_p10"] = Quantile(cpuRatios, 0.1);
  state.counters["ratio_cpu_p90"] = Quantile(cpuRatios, 0.9);
  state.counters["ratio_wall"] = Quantile(wallRatios, 0.5);
  state.counters["ratio_wall_p10"] = Quantile(wallRatios, 0.1);
  state.counters["ratio_wall_p90"] = Quantile(wallRatios, 0.9);
  state.counters["a_cpu_ms"] = 1e3 * Quantile(aCpu, 0.5);
  state.counters["b_cpu_ms"] = 1e3 * Quantile(bCpu, 0.5);
  state.counters["a_wall_ms"] = 1e3 * Quantile(aWall, 0.5);
  state.counters["b_wall_ms"] = 1e3 * Quantile(bWall, 0.5);
  state.counters["pairs"] = static_cast<double>(cpuRatios.size());
}

}  // namespace glimmora::bench
