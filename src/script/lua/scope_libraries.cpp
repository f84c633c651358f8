// What a scope's globals hold of their own: copies of the library tables (a script that replaces
// `string.sub` changes its own copy only), `_G` naming the scope's globals, its own package table
// and module cache, a require that runs module files in the scope, and a load whose chunks run in
// the scope unless given globals of their own.
#include <lauxlib.h>
#include <lualib.h>

#include "script/lua/bridge.h"

namespace glimmora::script::lua {
namespace {

constexpr const char* kLibraries[] = {
    LUA_STRLIBNAME, LUA_TABLIBNAME, LUA_MATHLIBNAME, LUA_UTF8LIBNAME, LUA_COLIBNAME, LUA_OSLIBNAME, "bit"};

// Pushes a shallow copy of the table at the index.
void PushCopy(lua_State* L, int table) {
  table = lua_absindex(L, table);
  lua_newtable(L);
  lua_pushnil(L);
  while (lua_next(L, table)) {
    lua_pushvalue(L, -2);
    lua_insert(L, -2);
    lua_rawset(L, -4);
  }
}

}  // namespace

void OpenScopeLibraries(HostState& host, lua_State* L, int env) {
  env = lua_absindex(L, env);
  lua_newtable(L);
  const int loaded = lua_gettop(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
  const int globals = lua_gettop(L);
  for (const char* name : kLibraries) {
    if (lua_getfield(L, globals, name) != LUA_TTABLE) {
      lua_pop(L, 1);
      continue;
    }
    PushCopy(L, -1);
    lua_pushvalue(L, -1);
    lua_setfield(L, env, name);
    lua_setfield(L, loaded, name);
    lua_pop(L, 1);
  }
  lua_pushvalue(L, env);
  lua_setfield(L, env, "_G");
  lua_pushvalue(L, env);
  lua_setfield(L, loaded, "_G");

  NewPackageTable(host, L, loaded);
  const int package = lua_gettop(L);
  lua_pushvalue(L, package);
  lua_setfield(L, env, "package");
  lua_pushvalue(L, package);
  lua_setfield(L, loaded, "package");
  PushRequire(L, env, loaded, package);
  lua_setfield(L, env, "require");

  for (const char* name : {"load", "loadstring"}) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, host.refs.load);
    lua_pushvalue(L, env);
    lua_pushcclosure(L, &LoadText, 2);
    lua_setfield(L, env, name);
  }
  lua_settop(L, env);
}

}  // namespace glimmora::script::lua
