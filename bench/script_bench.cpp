// The script host's crossings, each beside the plain Lua operation it stands for, in one run.
//
// The per-call figures come from loops of 1000 operations inside one script call, so the call that
// starts the loop is spread over them; "per_op" is the time of one operation.
#include <benchmark/benchmark.h>
#include <lauxlib.h>
#include <lualib.h>

#include "bench_runtime.h"
#include "core/object_model.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::script {
namespace {

constexpr int kOps = 1000;

// A host with a runtime object `rt.object` (field `value`, operation `Method`) and a plain Lua table
// `plain` with the same field and method.
struct Fixture {
  runtime::OwnedRuntime rt;
  runtime::Runtime& installed = bench::Composed(rt);  // made with the runtime, before the members below
  ScriptHost host;
  value::TablePtr object;
  std::int64_t calls = 0;

  Fixture() {
    auto cls = std::make_shared<value::ClassRecord>();
    cls->def("Method", [this](const value::Values& args) -> value::Values {
      calls += *value::Arg(args, 1).asInteger();
      return {};
    });
    object = value::Table::Make();
    object->setClassLink(cls);
    object->rawset("value", value::Int(1));
    auto module = value::Table::Make();
    module->rawset("object", value::Value(object));
    host.RegisterModule("rt", value::Value(module));
  }
  value::Value Function(const char* text) {
    CompileResult compiled = host.CompileText("bench:script.lua", text);
    return host.Run(compiled.chunk).value_or(value::Value());
  }
};

void PerOp(benchmark::State& state) {
  state.counters["per_op"] = benchmark::Counter(static_cast<double>(state.iterations()) * kOps,
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RuntimeCallsScriptUpdate(benchmark::State& state) {
  Fixture f;
  value::Value effect = f.Function(R"(
    local effect = { time = 0 }
    function effect:Update(dt) self.time = self.time + dt end
    return effect)");
  const value::Values args{value::Num(0.016)};
  for (auto _ : state) benchmark::DoNotOptimize(f.host.Call(effect, "Update", args));
}
BENCHMARK(BM_RuntimeCallsScriptUpdate);

// The same call made by hand with the Lua C API on a bare Lua state.
void BM_PlainLuaCApiMethodCall(benchmark::State& state) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  luaL_dostring(L, "effect = { time = 0 } function effect:Update(dt) self.time = self.time + dt end");
  lua_getglobal(L, "effect");
  const int effect = lua_gettop(L);
  for (auto _ : state) {
    lua_getfield(L, effect, "Update");
    lua_pushvalue(L, effect);
    lua_pushnumber(L, 0.016);
    benchmark::DoNotOptimize(lua_pcall(L, 2, 0, 0));
  }
  lua_close(L);
}
BENCHMARK(BM_PlainLuaCApiMethodCall);

void Loop(benchmark::State& state, const char* text) {
  Fixture f;
  value::Value loop = f.Function(text);
  const value::Values args{value::Int(kOps)};
  for (auto _ : state) benchmark::DoNotOptimize(f.host.Invoke(loop, args));
  PerOp(state);
}

void BM_ScriptCallsRuntimeMethod(benchmark::State& state) {
  Loop(state, "local o = require('rt').object return function(n) for i = 1, n do o:Method(i) end end");
}
BENCHMARK(BM_ScriptCallsRuntimeMethod);

void BM_ScriptReadsRuntimeField(benchmark::State& state) {
  Loop(state,
       "local o = require('rt').object return function(n) local s = 0 for i = 1, n do s = s + o.value end "
       "return s end");
}
BENCHMARK(BM_ScriptReadsRuntimeField);

void BM_PlainLuaMethodCall(benchmark::State& state) {
  Loop(state, R"(
    local o = { calls = 0 }
    function o:Method(i) self.calls = self.calls + i end
    return function(n) for i = 1, n do o:Method(i) end end)");
}
BENCHMARK(BM_PlainLuaMethodCall);

void BM_PlainLuaFieldRead(benchmark::State& state) {
  Loop(state,
       "local o = { value = 1 } return function(n) local s = 0 for i = 1, n do s = s + o.value end return s "
       "end");
}
BENCHMARK(BM_PlainLuaFieldRead);

}  // namespace
}  // namespace glimmora::script
