#pragma once
// The Lua 5.4 reference of a blueprint frame: a script that defines the table `graph` with a method
// `tick(dt)`, called once per benchmark iteration with a frame time of 0.016.
#include <benchmark/benchmark.h>
#include <lauxlib.h>
#include <lualib.h>

namespace glimmora::bench {

inline void RunLuaTicks(benchmark::State& state, const char* script) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  if (luaL_dostring(L, script) != LUA_OK) state.SkipWithError("the script does not load");
  lua_getglobal(L, "graph");
  const int graph = lua_gettop(L);
  for (auto _ : state) {
    lua_getfield(L, graph, "tick");
    lua_pushvalue(L, graph);
    lua_pushnumber(L, 0.016);
    benchmark::DoNotOptimize(lua_pcall(L, 2, 0, 0));
  }
  lua_close(L);
}

}  // namespace glimmora::bench
