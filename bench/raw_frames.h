#pragma once
// Times a raw GLES program's frames beside an engine benchmark: the program (a class with ready() and
// Frame(), made from `args`) is made in a composed runtime of its own, as the shader assembler logs
// through the current runtime; its first frame (compiles, uploads) is drawn untimed.
#include <benchmark/benchmark.h>

#include <utility>

#include "bench_runtime.h"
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

}  // namespace glimmora::bench
