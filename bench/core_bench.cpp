/*
 * Times a field read that must climb to the top of a five-class chain, a read of a field set on
 * the object itself, and creation by class name. Each benchmark builds its own chain before the
 * timed loop, keeping set-up out of the figures.
 */
#include <benchmark/benchmark.h>

#include "bench_runtime.h"
#include "core/object_model.h"
#include "core/rtti_manager.h"
#include "core/value_names.h"
#include "runtime/runtime.h"

namespace glimmora::core {
namespace {

// Five classes in a runtime of the benchmark's own: BenchLevel1 holds "deepValue", BenchLevel5 is
// the leaf.
struct FiveLevels {
  runtime::OwnedRuntime rt;
  ClassPtr leaf;
  FiveLevels() {
    bench::CoreOnly(rt);
    ClassPtr c = Extend(ObjectClass(), "BenchLevel1");
    c->rawset("deepValue", Int(42));
    // Each pass extends the class from the pass before, so BenchLevel5 ends up four steps below
    // BenchLevel1.
    for (int i = 2; i <= 5; ++i) c = Extend(c, "BenchLevel" + std::to_string(i));
    leaf = c;
  }
};

void BM_FieldLookupFiveLevels(benchmark::State& state) {
  FiveLevels classes;
  TablePtr obj = Construct(classes.leaf);
  for (auto _ : state) benchmark::DoNotOptimize(obj->get("deepValue"));
}
BENCHMARK(BM_FieldLookupFiveLevels);

void BM_OwnFieldLookup(benchmark::State& state) {
  FiveLevels classes;
  TablePtr obj = Construct(classes.leaf);
  obj->set("own", Int(1));
  for (auto _ : state) benchmark::DoNotOptimize(obj->get("own"));
}
BENCHMARK(BM_OwnFieldLookup);

void BM_NewinstanceByName(benchmark::State& state) {
  FiveLevels classes;
  // Made once, so the loop doesn't also time building the name value.
  const Value name("BenchLevel5");
  auto& rtti = classes.rt->Get<RttiManager>();
  for (auto _ : state) benchmark::DoNotOptimize(rtti.Newinstance(name));
}
BENCHMARK(BM_NewinstanceByName);

}  // namespace
}  // namespace glimmora::core
