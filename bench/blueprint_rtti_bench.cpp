// The blueprint type registry's value operations: a type with its own entry, a type served by a base
// type's entry three steps up, and an array literal made element by element. The reference is the
// entry lookup alone, so the ratio shows what the climb and the array rule add.
#include <benchmark/benchmark.h>

#include "bench_runtime.h"
#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/blue_single.h"
#include "core/types/pins/array_pin_types.h"
#include "core/types/script_types.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {
namespace {

struct Registry {
  runtime::OwnedRuntime rt;
  runtime::Runtime& installed = bench::Composed(rt);  // made with the runtime, before the members below
  BlueRtti& rtti = rt->Get<BlueRtti>();
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  Registry() { rt->Get<BlueSingle>().init(); }
};

void BM_RegistryEntryLookup(benchmark::State& state) {
  Registry r;
  for (auto _ : state) benchmark::DoNotOptimize(r.rtti.FindEntry("IntType"));
}
BENCHMARK(BM_RegistryEntryLookup);

void BM_RegistryLiteralOwnEntry(benchmark::State& state) {
  Registry r;
  const value::Value type(r.c.IntType), value = value::Int(3);
  for (auto _ : state) benchmark::DoNotOptimize(r.rtti.GetLiteral(type, value));
}
BENCHMARK(BM_RegistryLiteralOwnEntry);

void BM_RegistryDefaultThroughBase(benchmark::State& state) {
  Registry r;
  const value::Value type(r.c.MatPathType);
  for (auto _ : state) benchmark::DoNotOptimize(r.rtti.GetDefault(type));
}
BENCHMARK(BM_RegistryDefaultThroughBase);

void BM_RegistryArrayLiteral16(benchmark::State& state) {
  Registry r;
  const value::Value type(core::types::pins::MakeArrayType(r.c.AnyArrayType, value::Value(r.c.IntType)));
  value::TablePtr list = value::Table::Make();
  for (int i = 0; i < 16; ++i) list->push(value::Int(i));
  const value::Value value(list);
  for (auto _ : state) benchmark::DoNotOptimize(r.rtti.GetLiteral(type, value));
}
BENCHMARK(BM_RegistryArrayLiteral16);

}  // namespace
}  // namespace glimmora::blueprint
