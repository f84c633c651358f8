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

// One frame each way, the two pictures compared channel by channel: the counters
// "largest_difference" and "engine_mean", and the benchmark failed when the sizes differ or a
// channel differs by more than 2. Engine is made from the shared device, Raw in a composed runtime of
// its own; both answer ready(), Frame() and Output(). `effect` names what the engine side runs.
template <class Engine, class Raw>
void CompareWithRaw(benchmark::State& state, const std::string& effect) {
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
  for (auto _ : state) {
    largest = 0;
    for (size_t i = 0; i < own.pixels.size() && i < engine.pixels.size(); ++i)
      largest = std::max(largest, std::abs(int{own.pixels[i]} - int{engine.pixels[i]}));
  }
  state.counters["largest_difference"] = largest;
  double sum = 0;
  for (std::uint8_t v : engine.pixels) sum += v;
  state.counters["engine_mean"] = engine.pixels.empty() ? 0 : sum / static_cast<double>(engine.pixels.size());
  if (engine.width != own.width || engine.height != own.height || largest > 2)
    state.SkipWithError("the engine and the raw program draw different pictures");
}

}  // namespace glimmora::bench
