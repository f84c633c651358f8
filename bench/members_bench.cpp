/*
 * Times four operations on one scripted object: reading a member by name, walking its members,
 * collecting its script properties and duplicating it. Each benchmark builds its own Fixture
 * before the loop, so registering classes and filling the object are not timed, and every
 * iteration works on the same object. Results pass through DoNotOptimize so that the compiler
 * cannot drop the calls.
 */
#include <benchmark/benchmark.h>

#include "bench_runtime.h"
#include "core/members/duplicate.h"
#include "core/members/member_register.h"
#include "core/members/mpairs.h"
#include "core/members/script_property.h"
#include "core/types/script_types.h"
#include "core/value_names.h"
#include "runtime/runtime.h"

namespace glimmora::core {
namespace {

// A behaviour-sized class: eight scalar members, a vector and a list of four objects, in a runtime
// of the benchmark's own.
struct Fixture {
  // Declared first so that it is destroyed last, after the classes and the object made in it are
  // released.
  runtime::OwnedRuntime rt;
  ClassPtr cls, item;
  TablePtr obj;
  Fixture() {
    // Has to come first: the types, classes and tables below are made in this runtime.
    bench::CoreOnly(rt);
    const auto& types = types::ScriptTypes();
    item = Extend(ObjectClass(), "BenchMemberItem");
    MemberRegister(item, "value");
    cls = Extend(ObjectClass(), "BenchMembers");
    for (int i = 0; i < 8; ++i)
      MemberRegister(cls, "m" + std::to_string(i), Value(Construct(types.FloatType, {Num(0), Num(1)})));
    MemberRegister(cls, "pos");
    MemberRegister(cls, "items", Value(Construct(types.ArrayType)));
    obj = Construct(cls);
    for (int i = 0; i < 8; ++i) obj->set("m" + std::to_string(i), Num(i));
    obj->set("pos", Value(maths::vector3(1, 2, 3)));
    auto items = Table::Make();
    for (int i = 0; i < 4; ++i) {
      TablePtr e = Construct(item);
      e->set("value", Int(i));
      items->push(Value(e));
    }
    obj->set("items", Value(items));
  }
};

void BM_GetScriptValue(benchmark::State& state) {
  Fixture f;
  const Value obj(f.obj);
  for (auto _ : state) benchmark::DoNotOptimize(GetScriptValue(obj, "m5"));
}
BENCHMARK(BM_GetScriptValue);

void BM_Mpairs(benchmark::State& state) {
  Fixture f;
  const Value obj(f.obj);
  for (auto _ : state) benchmark::DoNotOptimize(mpairs(obj));
}
BENCHMARK(BM_Mpairs);

void BM_GetScriptProperty(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) benchmark::DoNotOptimize(_GetScriptProperty(f.obj));
}
BENCHMARK(BM_GetScriptProperty);

void BM_Duplicate(benchmark::State& state) {
  Fixture f;
  const Value obj(f.obj);
  for (auto _ : state) benchmark::DoNotOptimize(_Duplicate(obj, nullptr));
}
BENCHMARK(BM_Duplicate);

}  // namespace
}  // namespace glimmora::core
