// One host frame through main with no package loaded: SyncUpdate measures the frame, runs the
// detection input and the per-frame body (the beauty features, the always-block, the services'
// answers). Beside it, the frame time alone (Timespan), so the body's own cost shows. The goal for
// a frame without a package is 0.5 ms.
#include <benchmark/benchmark.h>

#include "bench_runtime.h"
#include "camera/camera_entry.h"
#include "runtime/runtime.h"

namespace glimmora::camera {
namespace {

struct Page {
  Page() : entry(*rt, HostSettings{}) {
    entry.SetAgent(value::Value(entry.Object()));
    entry.Initialize();
  }
  runtime::OwnedRuntime rt;
  runtime::Runtime& installed = bench::Composed(rt);  // made with the runtime, before the members below
  CameraEntry entry;
};

void BM_SyncUpdateWithoutPackage(benchmark::State& state) {
  Page page;
  for (auto _ : state) page.entry.SyncUpdate();
}
BENCHMARK(BM_SyncUpdateWithoutPackage);

void BM_TimespanAlone(benchmark::State& state) {
  Page page;
  for (auto _ : state) benchmark::DoNotOptimize(page.entry.Timespan());
}
BENCHMARK(BM_TimespanAlone);

}  // namespace
}  // namespace glimmora::camera
