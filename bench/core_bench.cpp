#include <benchmark/benchmark.h>

#include "core/object_model.h"
#include "core/rtti_manager.h"
#include "core/value_names.h"
#include "runtime/runtime.h"

namespace glimmora::core {
namespace {

ClassPtr FiveLevels() {
  static ClassPtr leaf = [] {
    ClassPtr c = Extend(ObjectClass(), "BenchLevel1");
    c->rawset("deepValue", Int(42));
    for (int i = 2; i <= 5; ++i) c = Extend(c, "BenchLevel" + std::to_string(i));
    return c;
  }();
  return leaf;
}

void BM_FieldLookupFiveLevels(benchmark::State& state) {
  TablePtr obj = Construct(FiveLevels());
  for (auto _ : state) benchmark::DoNotOptimize(obj->get("deepValue"));
}
BENCHMARK(BM_FieldLookupFiveLevels);

void BM_OwnFieldLookup(benchmark::State& state) {
  TablePtr obj = Construct(FiveLevels());
  obj->set("own", Int(1));
  for (auto _ : state) benchmark::DoNotOptimize(obj->get("own"));
}
BENCHMARK(BM_OwnFieldLookup);

void BM_NewinstanceByName(benchmark::State& state) {
  FiveLevels();
  const Value name("BenchLevel5");
  for (auto _ : state) benchmark::DoNotOptimize(runtime::Current().Get<RttiManager>().Newinstance(name));
}
BENCHMARK(BM_NewinstanceByName);

}  // namespace
}  // namespace glimmora::core
