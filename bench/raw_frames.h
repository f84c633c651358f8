#pragma once
// Times a raw GLES program's frames beside an engine benchmark: the program (a class with ready() and
// Frame(), made from `args`) is made in a composed runtime of its own, as the shader assembler logs
// through the current runtime; its first frame (compiles, uploads) is drawn untimed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "bench_device.h"
#include "bench_runtime.h"
#include "platform/gpu/image.h"
#include "runtime/runtime.h"

namespace glimmora::bench {

template <class Raw, class... Args>
void RunRawFrames(benchmark::State& state, Args&&... args) {
  runtime::OwnedRuntime rt;
  Composed(rt);
  Raw raw(std::forward<Args>(args)...);
  if (!raw.ready()) {
    state.SkipWithError("no raw EGL context or program");
    return;
  }
  raw.Frame();
  for (auto _ : state) raw.Frame();
}

// Times an engine frame's draws alone (Engine is made from the shared device and answers ready() and
// Frame()); the first frame (uploads, compiles) is untimed. `failed` says what did not start.
template <class Engine>
void EngineFrames(benchmark::State& state, const char* failed = "the effect did not start") {
  gpu::GlesDevice* device = DeviceOrSkip(state);
  if (!device) return;
  Engine engine(*device);
  if (!engine.ready()) {
    state.SkipWithError(failed);
    return;
  }
  engine.Frame();
  for (auto _ : state) engine.Frame();
}

// One frame each way, the two pictures compared channel by channel: the counters
// "largest_difference", "engine_mean" and "share_beyond_2", and the benchmark failed when the sizes
// differ or a channel differs by more than 2 (or, with `allowedShare`, when more than that share of
// the channels do: for effects that step their colours, where a rounding apart at a step shows as a
// whole step). Engine is made from the shared device, Raw in a composed runtime of its own; both
// answer ready(), Frame() and Output(). `effect` names what the engine side runs.
template <class Engine, class Raw>
void CompareWithRaw(benchmark::State& state, const std::string& effect, double allowedShare = 0.0) {
  gpu::GlesDevice* device = DeviceOrSkip(state);
  if (!device) return;
  gpu::Image engine;
  {
    Engine frame(*device);
    if (!frame.ready()) {
      state.SkipWithError((effect + " did not start").c_str());
      return;
    }
    frame.Frame();
    engine = frame.Output();
  }
  runtime::OwnedRuntime rt;
  Composed(rt);
  Raw raw;
  if (!raw.ready() || engine.empty()) {
    state.SkipWithError("no picture to compare");
    return;
  }
  raw.Frame();
  const gpu::Image own = raw.Output();
  int largest = 0;
  size_t beyond = 0;
  for (auto _ : state) {
    largest = 0;
    beyond = 0;
    for (size_t i = 0; i < own.pixels.size() && i < engine.pixels.size(); ++i) {
      const int difference = std::abs(int{own.pixels[i]} - int{engine.pixels[i]});
      largest = std::max(largest, difference);
      if (difference > 2) ++beyond;
    }
  }
  const double share =
      engine.pixels.empty() ? 0 : static_cast<double>(beyond) / static_cast<double>(engine.pixels.size());
  state.counters["largest_difference"] = largest;
  state.counters["share_beyond_2"] = share;
  double sum = 0;
  for (std::uint8_t v : engine.pixels) sum += v;
  state.counters["engine_mean"] = engine.pixels.empty() ? 0 : sum / static_cast<double>(engine.pixels.size());
  if (engine.width != own.width || engine.height != own.height || (largest > 2 && share > allowedShare))
    state.SkipWithError("the engine and the raw program draw different pictures");
}

}  // namespace glimmora::bench
