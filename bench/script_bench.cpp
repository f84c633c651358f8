// The script host's crossings, each beside the plain Lua operation it stands for, in one run.
//
// The per-call figures come from loops of 1000 operations inside one script call, so the call that
// starts the loop is spread over them; "per_op" is the time of one operation. The side-by-side
// figures are medians of interleaved turns (see Turns).
#include <benchmark/benchmark.h>
#include <lauxlib.h>
#include <lualib.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "bench_runtime.h"
#include "core/object_model.h"
#include "runtime/runtime.h"
#include "script/script_call.h"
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
  runtime::Runtime& installed = bench::Scripts(rt);  // made with the runtime, before the members below
  ScriptHost host;
  value::TablePtr object;
  std::int64_t calls = 0;

  Fixture() {
    auto cls = std::make_shared<value::ClassRecord>();
    cls->def("Method", [this](const value::Values& args) -> value::Values {
      calls += *value::Arg(args, 1).asInteger();
      return {};
    });
    // The same operation with a direct body, as the class binder makes the engine's operations.
    cls->defDirect("DirectMethod",
                   [this](value::Args args, value::Results&) { calls += *value::Arg(args, 1).asInteger(); });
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

// The same call through a call site that the runtime keeps (script_call.h).
void BM_RuntimeCallsScriptUpdateThroughCallSite(benchmark::State& state) {
  Fixture f;
  value::Value effect = f.Function(R"(
    local effect = { time = 0 }
    function effect:Update(dt) self.time = self.time + dt end
    return effect)");
  ScriptCall update(f.host, effect, "Update");
  const value::Value args[] = {value::Num(0.016)};
  for (auto _ : state) benchmark::DoNotOptimize(update(args));
}
BENCHMARK(BM_RuntimeCallsScriptUpdateThroughCallSite);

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

// --- Side by side with the bare Lua C API ---------------------------------------------------------

// A bare Lua state (no sandbox, no count hook) with a plain table `effect` whose `Update` the C++
// side calls, and a userdata `o` whose `Method` is a C function, as a hand-written binding makes it.
class BareLua {
 public:
  BareLua() : L_(luaL_newstate()) {
    luaL_openlibs(L_);
    luaL_dostring(L_, "effect = { time = 0 } function effect:Update(dt) self.time = self.time + dt end");
    lua_getglobal(L_, "effect");
    effect_ = lua_gettop(L_);
    *static_cast<std::int64_t**>(lua_newuserdatauv(L_, sizeof(std::int64_t*), 0)) = &calls_;
    lua_newtable(L_);
    lua_newtable(L_);
    lua_pushcfunction(L_, &Method);
    lua_setfield(L_, -2, "Method");
    lua_setfield(L_, -2, "__index");
    lua_setmetatable(L_, -2);
    lua_setglobal(L_, "o");
    luaL_dostring(L_, "function loop(n) for i = 1, n do o:Method(i) end end");
  }
  ~BareLua() { lua_close(L_); }
  BareLua(const BareLua&) = delete;
  BareLua& operator=(const BareLua&) = delete;

  void CallUpdate() {
    lua_getfield(L_, effect_, "Update");
    lua_pushvalue(L_, effect_);
    lua_pushnumber(L_, 0.016);
    benchmark::DoNotOptimize(lua_pcall(L_, 2, 0, 0));
  }
  void CallLoop(int n) {
    lua_getglobal(L_, "loop");
    lua_pushinteger(L_, n);
    benchmark::DoNotOptimize(lua_pcall(L_, 1, 0, 0));
  }
  std::int64_t calls() const { return calls_; }

 private:
  static int Method(lua_State* L) {
    std::int64_t* calls = *static_cast<std::int64_t**>(lua_touserdata(L, 1));
    *calls += luaL_checkinteger(L, 2);
    return 0;
  }
  lua_State* L_;
  int effect_ = 0;
  std::int64_t calls_ = 0;
};

// Times turns of two calls in one run, each turn begun with an untimed call, so that the load of a
// shared machine falls on both alike. Each turn's time per operation is kept, and the figures are
// medians: of each side's turns, and of the ratios of the turns taken side by side.
class Turns {
 public:
  template <class Call>
  void Time(Call&& call, int calls, int opsPerCall) {
    call();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) call();
    const double nanoseconds =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    perOp_.push_back(nanoseconds / (static_cast<double>(calls) * opsPerCall));
  }
  double MedianPerOp() const { return Median(perOp_); }
  // The median of this side's turns over the other's, turn by turn.
  double MedianRatioTo(const Turns& other) const {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < perOp_.size() && i < other.perOp_.size(); ++i)
      ratios.push_back(perOp_[i] / other.perOp_[i]);
    return Median(std::move(ratios));
  }

 private:
  static double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
  }
  std::vector<double> perOp_;
};

void Report(benchmark::State& state, const Turns& ours, const Turns& bare) {
  state.counters["glimmora_ns"] = ours.MedianPerOp();
  state.counters["bare_ns"] = bare.MedianPerOp();
  state.counters["glimmora_over_bare"] = ours.MedianRatioTo(bare);
}

// The runtime calling a script object's Update through ScriptHost::Call, beside the C API call.
void BM_RuntimeCallsScriptUpdate_SideBySide(benchmark::State& state) {
  Fixture f;
  BareLua bare;
  value::Value effect = f.Function(R"(
    local effect = { time = 0 }
    function effect:Update(dt) self.time = self.time + dt end
    return effect)");
  const value::Values args{value::Num(0.016)};
  Turns ours, plain;
  for (auto _ : state) {
    ours.Time([&] { benchmark::DoNotOptimize(f.host.Call(effect, "Update", args)); }, 100, 1);
    plain.Time([&] { bare.CallUpdate(); }, 100, 1);
  }
  Report(state, ours, plain);
}
BENCHMARK(BM_RuntimeCallsScriptUpdate_SideBySide);

// The same call through a call site that the runtime keeps (script_call.h).
void BM_RuntimeCallsScriptUpdateThroughCallSite_SideBySide(benchmark::State& state) {
  Fixture f;
  BareLua bare;
  value::Value effect = f.Function(R"(
    local effect = { time = 0 }
    function effect:Update(dt) self.time = self.time + dt end
    return effect)");
  ScriptCall update(f.host, effect, "Update");
  const value::Value args[] = {value::Num(0.016)};
  Turns ours, plain;
  for (auto _ : state) {
    ours.Time([&] { benchmark::DoNotOptimize(update(args)); }, 100, 1);
    plain.Time([&] { bare.CallUpdate(); }, 100, 1);
  }
  Report(state, ours, plain);
}
BENCHMARK(BM_RuntimeCallsScriptUpdateThroughCallSite_SideBySide);

// The runtime calling a runtime object's operation through a call site (which keeps the operation
// its class answered), beside calling the operation's body itself.
void BM_RuntimeCallsRuntimeOperationThroughCallSite_SideBySide(benchmark::State& state) {
  Fixture f;
  ScriptCall call(f.host, value::Value(f.object), "DirectMethod");
  const value::FunctionPtr operation = f.object->get("DirectMethod").asFunction();
  const value::Value args[] = {value::Int(1)};
  const value::Value receiverAndArgs[] = {value::Value(f.object), value::Int(1)};
  value::Results results;
  Turns ours, plain;
  for (auto _ : state) {
    ours.Time([&] { benchmark::DoNotOptimize(call(args)); }, 100, 1);
    plain.Time([&] { operation->direct(receiverAndArgs, results); }, 100, 1);
  }
  Report(state, ours, plain);
}
BENCHMARK(BM_RuntimeCallsRuntimeOperationThroughCallSite_SideBySide);

// A script calling a runtime object's method through its proxy, beside a script calling a userdata's
// C function, both in loops of kOps calls.
void BM_ScriptCallsRuntimeMethod_SideBySide(benchmark::State& state) {
  Fixture f;
  BareLua bare;
  value::Value loop =
      f.Function("local o = require('rt').object return function(n) for i = 1, n do o:Method(i) end end");
  const value::Values args{value::Int(kOps)};
  Turns ours, plain;
  for (auto _ : state) {
    ours.Time([&] { benchmark::DoNotOptimize(f.host.Invoke(loop, args)); }, 2, kOps);
    plain.Time([&] { bare.CallLoop(kOps); }, 2, kOps);
  }
  if (f.calls != bare.calls()) state.SkipWithError("the two loops made different calls");
  Report(state, ours, plain);
}
BENCHMARK(BM_ScriptCallsRuntimeMethod_SideBySide);

// The same with an operation that has a direct body (arguments as a span), as bound classes have.
void BM_ScriptCallsRuntimeDirectMethod_SideBySide(benchmark::State& state) {
  Fixture f;
  BareLua bare;
  value::Value loop = f.Function(
      "local o = require('rt').object return function(n) for i = 1, n do o:DirectMethod(i) end end");
  const value::Values args{value::Int(kOps)};
  Turns ours, plain;
  for (auto _ : state) {
    ours.Time([&] { benchmark::DoNotOptimize(f.host.Invoke(loop, args)); }, 2, kOps);
    plain.Time([&] { bare.CallLoop(kOps); }, 2, kOps);
  }
  if (f.calls != bare.calls()) state.SkipWithError("the two loops made different calls");
  Report(state, ours, plain);
}
BENCHMARK(BM_ScriptCallsRuntimeDirectMethod_SideBySide);

// The pattern functions as effect scripts use them (a key parsed, a name split, a text rewritten),
// in a sandboxed script, which counts each matching step against its budget, beside bare Lua's.
constexpr const char* kPatternLoop = R"(
  return function(n)
    local found = 0
    for i = 1, n do
      local key, value = string.match("frame_" .. i .. " = 0.25", "^(%w+_%d+)%s*=%s*([%d%.]+)$")
      if key and string.find("sticker/part_" .. i .. "/frame.png", "part_%d+/") then found = found + 1 end
      local text = string.gsub("Left Eye Right Eye", "(%w+) Eye", "%1_eye")
      for word in string.gmatch(text, "[^ ]+") do found = found + #word % 2 end
    end
    return found
  end)";

void BM_PatternFunctions_SideBySide(benchmark::State& state) {
  Fixture f;
  value::Value loop = f.Function(kPatternLoop);
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  luaL_loadstring(L, kPatternLoop);
  lua_pcall(L, 0, 1, 0);
  const int bareLoop = luaL_ref(L, LUA_REGISTRYINDEX);
  const value::Values args{value::Int(kOps)};
  Turns ours, plain;
  for (auto _ : state) {
    ours.Time([&] { benchmark::DoNotOptimize(f.host.Invoke(loop, args)); }, 2, kOps);
    plain.Time(
        [&] {
          lua_rawgeti(L, LUA_REGISTRYINDEX, bareLoop);
          lua_pushinteger(L, kOps);
          benchmark::DoNotOptimize(lua_pcall(L, 1, 1, 0));
          lua_pop(L, 1);
        },
        2, kOps);
  }
  lua_close(L);
  Report(state, ours, plain);
}
BENCHMARK(BM_PatternFunctions_SideBySide);

// A plain Lua loop (arithmetic, table reads and writes, local function calls, no crossing) run by a
// package's script in its scope, beside the same loop in a bare Lua state: what the sandbox and the
// call's deadline cost script code that runs on its own.
constexpr const char* kPlainLoop = R"(
  local function step(x) return x * 3 % 7 end
  return function(n)
    local t, s = {}, 0
    for i = 1, n do
      local k = i % 64 + 1
      t[k] = (t[k] or 0) + step(i)
      s = s + t[k] * 0.5
    end
    return s
  end)";

void BM_PlainLuaLoopInAPackage_SideBySide(benchmark::State& state) {
  Fixture f;
  ScriptScope scope = f.host.OpenScope("bench");
  CompileResult compiled = f.host.CompileText("bench:loop.lua", kPlainLoop);
  const value::Value loop = f.host.Run(compiled.chunk, &scope).value_or(value::Value());
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  luaL_loadstring(L, kPlainLoop);
  lua_pcall(L, 0, 1, 0);
  const int bareLoop = luaL_ref(L, LUA_REGISTRYINDEX);
  constexpr int kIterations = 100'000;
  const value::Values args{value::Int(kIterations)};
  Turns ours, plain;
  for (auto _ : state) {
    ours.Time([&] { benchmark::DoNotOptimize(f.host.Invoke(loop, args)); }, 2, kIterations);
    plain.Time(
        [&] {
          lua_rawgeti(L, LUA_REGISTRYINDEX, bareLoop);
          lua_pushinteger(L, kIterations);
          benchmark::DoNotOptimize(lua_pcall(L, 1, 1, 0));
          lua_pop(L, 1);
        },
        2, kIterations);
  }
  lua_close(L);
  if (!loop.isFunction()) state.SkipWithError("the package's loop did not load");
  Report(state, ours, plain);
}
BENCHMARK(BM_PlainLuaLoopInAPackage_SideBySide);

}  // namespace
}  // namespace glimmora::script
