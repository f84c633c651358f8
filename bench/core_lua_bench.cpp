// The five core operations of the dynamic layer, each beside the same operation done with Lua 5.4
// through its C API, in one run: a new table with 16 string fields, a string-keyed get, a list
// append, a method found three classes up, and object creation; and the heap taken by a 16-field
// table on both sides (counters "bytes_per_table").
//
// Each side runs in a state of its own: a Lua state, a Glimmora runtime. Lua's string keys are
// interned once by the state; the Glimmora forms that reuse key values made once ("SharedKeys") are
// their counterpart. The "TextKeys" forms give each field's key as plain text, which the runtime
// interns as Lua does (value/text_keys.h).
#include <benchmark/benchmark.h>
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
#include <malloc.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "bench_runtime.h"
#include "core/object_model.h"
#include "core/value_names.h"
#include "runtime/runtime.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::core {
namespace {

constexpr int kFields = 16;
constexpr int kAppends = 1000;
constexpr int kTables = 1000;
constexpr std::array<const char*, kFields> kNames = {
    "position", "rotation", "scale",  "name",   "visible", "layer", "parent", "alpha",
    "color",    "width",    "height", "anchor", "pivot",   "order", "tag",    "enabled"};

std::array<Value, kFields> SharedKeys() {
  std::array<Value, kFields> keys;
  for (int i = 0; i < kFields; ++i) keys[i] = Value(kNames[i]);
  return keys;
}

TablePtr SixteenFields(const std::array<Value, kFields>& keys, size_t fieldRoom = 0) {
  TablePtr t = fieldRoom ? Table::Make(0, fieldRoom) : Table::Make();
  for (int i = 0; i < kFields; ++i) t->rawset(keys[i], Int(i));
  return t;
}

// The same table with each key given as plain text.
TablePtr TextKeyed() {
  TablePtr t = Table::Make();
  for (int i = 0; i < kFields; ++i) t->rawset(kNames[i], Int(i));
  return t;
}

struct LuaState {
  lua_State* L = luaL_newstate();
  LuaState() { luaL_openlibs(L); }
  ~LuaState() { lua_close(L); }
};

void LuaSixteenFields(lua_State* L, int fieldRoom = 0) {
  lua_createtable(L, 0, fieldRoom);
  for (int i = 0; i < kFields; ++i) {
    lua_pushinteger(L, i);
    lua_setfield(L, -2, kNames[i]);
  }
}

size_t HeapInUse() {
  return mallinfo2().uordblks;
}

// ---- a new table with 16 string fields

void BM_NewTable16_Glimmora_SharedKeys(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  const auto keys = SharedKeys();
  for (auto _ : state) benchmark::DoNotOptimize(SixteenFields(keys));
}
BENCHMARK(BM_NewTable16_Glimmora_SharedKeys);

void BM_NewTable16_Glimmora_TextKeys(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  for (auto _ : state) benchmark::DoNotOptimize(TextKeyed());
}
BENCHMARK(BM_NewTable16_Glimmora_TextKeys);

void BM_NewTable16_Lua(benchmark::State& state) {
  LuaState lua;
  for (auto _ : state) {
    LuaSixteenFields(lua.L);
    lua_pop(lua.L, 1);
  }
}
BENCHMARK(BM_NewTable16_Lua);

void BM_NewTable16Presized_Glimmora_SharedKeys(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  const auto keys = SharedKeys();
  for (auto _ : state) benchmark::DoNotOptimize(SixteenFields(keys, kFields));
}
BENCHMARK(BM_NewTable16Presized_Glimmora_SharedKeys);

void BM_NewTable16Presized_Lua(benchmark::State& state) {
  LuaState lua;
  for (auto _ : state) {
    LuaSixteenFields(lua.L, kFields);
    lua_pop(lua.L, 1);
  }
}
BENCHMARK(BM_NewTable16Presized_Lua);

// ---- a string-keyed get from a 16-field table

void BM_StringGet_Glimmora(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  TablePtr t = SixteenFields(SharedKeys());
  for (auto _ : state) benchmark::DoNotOptimize(t->get("color"));
}
BENCHMARK(BM_StringGet_Glimmora);

void BM_StringGet_Lua(benchmark::State& state) {
  LuaState lua;
  LuaSixteenFields(lua.L);
  for (auto _ : state) {
    benchmark::DoNotOptimize(lua_getfield(lua.L, -1, "color"));
    lua_pop(lua.L, 1);
  }
}
BENCHMARK(BM_StringGet_Lua);

// ---- list append (per element)

void BM_ListAppend_Glimmora(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  for (auto _ : state) {
    TablePtr t = Table::Make();
    for (int i = 0; i < kAppends; ++i) t->push(Int(i));
    benchmark::DoNotOptimize(t);
  }
  state.SetItemsProcessed(state.iterations() * kAppends);
}
BENCHMARK(BM_ListAppend_Glimmora);

void BM_ListAppend_Lua(benchmark::State& state) {
  LuaState lua;
  for (auto _ : state) {
    lua_createtable(lua.L, 0, 0);
    for (int i = 0; i < kAppends; ++i) {
      lua_pushinteger(lua.L, i);
      lua_rawseti(lua.L, -2, i + 1);
    }
    lua_pop(lua.L, 1);
  }
  state.SetItemsProcessed(state.iterations() * kAppends);
}
BENCHMARK(BM_ListAppend_Lua);

// ---- a long list: 1,000,000 appends, then the sum of its elements read back by position, beside
// the same with Lua's C API, in turns within one run (the load of a shared machine falls on both)

constexpr int kLongList = 1'000'000;

std::int64_t GlimmoraAppendsAndSum() {
  TablePtr t = Table::Make();
  for (int i = 0; i < kLongList; ++i) t->push(Int(i));
  std::int64_t sum = 0;
  const std::int64_t n = t->length();
  for (std::int64_t i = 1; i <= n; ++i) sum += t->at(i).asInteger().value_or(0);
  return sum;
}

std::int64_t LuaAppendsAndSum(lua_State* L) {
  lua_createtable(L, 0, 0);
  for (int i = 0; i < kLongList; ++i) {
    lua_pushinteger(L, i);
    lua_rawseti(L, -2, i + 1);
  }
  std::int64_t sum = 0;
  const lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, -1));
  for (lua_Integer i = 1; i <= n; ++i) {
    lua_rawgeti(L, -1, i);
    sum += lua_tointeger(L, -1);
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  return sum;
}

void BM_LongListAppendsAndSum_SideBySide(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  LuaState lua;
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    const std::int64_t a = GlimmoraAppendsAndSum();
    auto middle = std::chrono::steady_clock::now();
    const std::int64_t b = LuaAppendsAndSum(lua.L);
    auto end = std::chrono::steady_clock::now();
    if (a != b) state.SkipWithError("the two sums differ");
    ours += std::chrono::duration<double, std::milli>(middle - start).count();
    theirs += std::chrono::duration<double, std::milli>(end - middle).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["glimmora_ms"] = ours / n;
  state.counters["lua_ms"] = theirs / n;
  state.counters["glimmora_over_lua"] = ours / theirs;
}
BENCHMARK(BM_LongListAppendsAndSum_SideBySide)->Unit(benchmark::kMillisecond);

// ---- a method found three classes up, and object creation

// Object <- A (Method, new) <- B <- C <- D; objects are made of D.
struct Classes {
  runtime::OwnedRuntime rt;
  runtime::Runtime& installed = bench::CoreOnly(rt);  // made with the runtime, before the members below
  ClassPtr leaf;
  Classes() {
    ClassPtr a = Extend(ObjectClass(), "BenchRootA");
    a->defDirect("Method", [](Args args, Results& out) { out.push(Int(*Arg(args, 1).asInteger() + 1)); });
    a->defDirect("new", [id = Value("id")](Args args, Results&) {
      if (auto self = Arg(args, 0).asTable()) self->rawset(id, Int(1));
    });
    leaf = Extend(Extend(Extend(a, "BenchB"), "BenchC"), "BenchD");
  }
};

void BM_MethodThreeUp_Glimmora(benchmark::State& state) {
  Classes classes;
  const Value object(Construct(classes.leaf));
  const Value arg = Int(1);
  Results results;
  for (auto _ : state) {
    CallMethod(object, "Method", Args(&arg, 1), results);
    benchmark::DoNotOptimize(results.first());
  }
}
BENCHMARK(BM_MethodThreeUp_Glimmora);

// The same call through the list form (argument and result lists on the heap).
void BM_MethodThreeUp_Glimmora_Lists(benchmark::State& state) {
  Classes classes;
  const Value object(Construct(classes.leaf));
  for (auto _ : state) benchmark::DoNotOptimize(CallMethod(object, "Method", {Int(1)}));
}
BENCHMARK(BM_MethodThreeUp_Glimmora_Lists);

int LuaMethod(lua_State* L) {
  lua_pushinteger(L, lua_tointeger(L, 2) + 1);
  return 1;
}

int LuaNew(lua_State* L) {
  lua_pushinteger(L, 1);
  lua_setfield(L, 1, "id");
  return 0;
}

// A = {Method, new}; B, C, D each a class whose __index is itself and whose metatable is its base.
// Leaves D on the stack.
void LuaClasses(lua_State* L) {
  lua_createtable(L, 0, 3);
  lua_pushcfunction(L, LuaMethod);
  lua_setfield(L, -2, "Method");
  lua_pushcfunction(L, LuaNew);
  lua_setfield(L, -2, "new");
  lua_pushvalue(L, -1);
  lua_setfield(L, -2, "__index");
  for (int level = 0; level < 3; ++level) {
    lua_createtable(L, 0, 1);
    lua_pushvalue(L, -1);
    lua_setfield(L, -2, "__index");
    lua_pushvalue(L, -2);
    lua_setmetatable(L, -2);
    lua_remove(L, -2);
  }
}

void BM_MethodThreeUp_Lua(benchmark::State& state) {
  LuaState lua;
  lua_State* L = lua.L;
  LuaClasses(L);
  lua_createtable(L, 0, 0);
  lua_pushvalue(L, -2);
  lua_setmetatable(L, -2);
  const int object = lua_gettop(L);
  for (auto _ : state) {
    lua_getfield(L, object, "Method");
    lua_pushvalue(L, object);
    lua_pushinteger(L, 1);
    lua_call(L, 2, 1);
    benchmark::DoNotOptimize(lua_tointeger(L, -1));
    lua_pop(L, 1);
  }
}
BENCHMARK(BM_MethodThreeUp_Lua);

// The three calls above in turns within one run: the span form, the list form and Lua's.
void BM_MethodThreeUp_SideBySide(benchmark::State& state) {
  Classes classes;
  const Value object(Construct(classes.leaf));
  const Value arg = Int(1);
  Results results;
  LuaState lua;
  lua_State* L = lua.L;
  LuaClasses(L);
  lua_createtable(L, 0, 0);
  lua_pushvalue(L, -2);
  lua_setmetatable(L, -2);
  const int luaObject = lua_gettop(L);
  constexpr int kCalls = 1000;
  double span = 0, list = 0, theirs = 0;
  using Clock = std::chrono::steady_clock;
  auto since = [](Clock::time_point start) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
  };
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    for (int i = 0; i < kCalls; ++i) {
      CallMethod(object, "Method", Args(&arg, 1), results);
      benchmark::DoNotOptimize(results.first());
    }
    span += since(start);
    start = Clock::now();
    for (int i = 0; i < kCalls; ++i) benchmark::DoNotOptimize(CallMethod(object, "Method", {Int(1)}));
    list += since(start);
    start = Clock::now();
    for (int i = 0; i < kCalls; ++i) {
      lua_getfield(L, luaObject, "Method");
      lua_pushvalue(L, luaObject);
      lua_pushinteger(L, 1);
      lua_call(L, 2, 1);
      benchmark::DoNotOptimize(lua_tointeger(L, -1));
      lua_pop(L, 1);
    }
    theirs += since(start);
  }
  const double calls = static_cast<double>(state.iterations()) * kCalls;
  state.counters["span_ns"] = span / calls;
  state.counters["list_ns"] = list / calls;
  state.counters["lua_ns"] = theirs / calls;
  state.counters["span_over_lua"] = span / theirs;
  state.counters["list_over_lua"] = list / theirs;
}
BENCHMARK(BM_MethodThreeUp_SideBySide);

void BM_ObjectCreation_Glimmora(benchmark::State& state) {
  Classes classes;
  for (auto _ : state) benchmark::DoNotOptimize(Construct(classes.leaf));
}
BENCHMARK(BM_ObjectCreation_Glimmora);

void BM_ObjectCreation_Lua(benchmark::State& state) {
  LuaState lua;
  lua_State* L = lua.L;
  LuaClasses(L);
  const int cls = lua_gettop(L);
  for (auto _ : state) {
    lua_createtable(L, 0, 0);
    lua_pushvalue(L, cls);
    lua_setmetatable(L, -2);
    lua_getfield(L, -1, "new");
    lua_pushvalue(L, -2);
    lua_call(L, 1, 0);
    lua_pop(L, 1);
  }
}
BENCHMARK(BM_ObjectCreation_Lua);

// ---- the heap of a 16-field table (malloc's bytes in use, on both sides)

void ReportBytes(benchmark::State& state, size_t before, size_t after) {
  state.counters["bytes_per_table"] = static_cast<double>(after - before) / kTables;
}

void GlimmoraTableBytes(benchmark::State& state, bool sharedKeys, size_t fieldRoom) {
  runtime::OwnedRuntime rt;
  const auto keys = SharedKeys();
  for (auto _ : state) {
    std::vector<TablePtr> kept;
    kept.reserve(kTables + 1);
    if (!sharedKeys) kept.push_back(TextKeyed());  // the key texts are interned before the count
    const size_t before = HeapInUse();
    for (int i = 0; i < kTables; ++i) {
      if (sharedKeys) {
        kept.push_back(SixteenFields(keys, fieldRoom));
        continue;
      }
      kept.push_back(TextKeyed());
    }
    ReportBytes(state, before, HeapInUse());
  }
}

void BM_Table16Memory_Glimmora_SharedKeys(benchmark::State& state) {
  GlimmoraTableBytes(state, true, 0);
}
BENCHMARK(BM_Table16Memory_Glimmora_SharedKeys)->Iterations(1);

void BM_Table16Memory_Glimmora_TextKeys(benchmark::State& state) {
  GlimmoraTableBytes(state, false, 0);
}
BENCHMARK(BM_Table16Memory_Glimmora_TextKeys)->Iterations(1);

void BM_Table16Memory_Lua(benchmark::State& state) {
  LuaState lua;
  lua_State* L = lua.L;
  for (auto _ : state) {
    LuaSixteenFields(L);  // the key strings are interned before the count starts
    lua_pop(L, 1);
    lua_createtable(L, kTables, 0);
    lua_gc(L, LUA_GCCOLLECT);
    lua_gc(L, LUA_GCSTOP);
    const size_t before = HeapInUse();
    for (int i = 0; i < kTables; ++i) {
      LuaSixteenFields(L);
      lua_rawseti(L, -2, i + 1);
    }
    ReportBytes(state, before, HeapInUse());
    lua_pop(L, 1);
    lua_gc(L, LUA_GCRESTART);
  }
}
BENCHMARK(BM_Table16Memory_Lua)->Iterations(1);

}  // namespace
}  // namespace glimmora::core
