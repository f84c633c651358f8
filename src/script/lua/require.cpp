// require: the runtime's registered modules first (no script replaces them), then the module cache
// of the caller's package table, its preload loaders, then the script files of the search path. The path is
// the one the script set in its package table, else the runtime's; either way a module file is read only
// inside the folders of the runtime's own path, opened beneath them. A module file runs in the globals of the
// require that loaded it (its scope's) and stays in that module cache.
#include <lauxlib.h>

#include <string>
#include <vector>

#include "script/core_services.h"
#include "script/lua/bridge.h"
#include "script/module_names.h"

namespace glimmora::script::lua {
namespace {

constexpr int kEnv = 1, kLoaded = 2, kPackage = 3;

int NotFound(lua_State* L, const std::string& name, const std::vector<std::string>& tried) {
  std::string places;
  for (const auto& place : tried) places += "\n\tno file '" + place + "'";
  if (tried.empty()) places = "\n\tthe search path is empty";
  return luaL_error(L, "module '%s' not found:%s", name.c_str(), places.c_str());
}

void Remember(lua_State* L, const std::string& name) {
  lua_pushvalue(L, -1);
  lua_setfield(L, lua_upvalueindex(kLoaded), name.c_str());
}

std::string SearchPathOf(lua_State* L, const HostState& host) {
  lua_pushliteral(L, "path");
  const bool own = lua_rawget(L, lua_upvalueindex(kPackage)) == LUA_TSTRING;
  std::string path = own ? lua_tostring(L, -1) : host.searchPath;
  lua_pop(L, 1);
  return path;
}

// A loader the script put in its package's preload table (script code of its own), run.
bool Preloaded(lua_State* L, const std::string& name) {
  lua_pushliteral(L, "preload");
  if (lua_rawget(L, lua_upvalueindex(kPackage)) != LUA_TTABLE ||
      lua_getfield(L, -1, name.c_str()) == LUA_TNIL) {
    lua_settop(L, 1);
    return false;
  }
  lua_pushstring(L, name.c_str());
  lua_pushliteral(L, ":preload:");
  lua_call(L, 2, 1);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    lua_pushboolean(L, 1);
  }
  lua_remove(L, -2);
  return true;
}

int LoadModuleFile(lua_State* L, const std::string& name, const ModuleFile& file) {
  const std::string chunkName = "@" + file.displayName;
  if (luaL_loadbufferx(L, file.text.data(), file.text.size(), chunkName.c_str(), "t") != LUA_OK)
    return lua_error(L);
  lua_pushvalue(L, lua_upvalueindex(kEnv));
  lua_setupvalue(L, -2, 1);
  lua_pushstring(L, name.c_str());
  lua_pushstring(L, file.displayName.c_str());
  lua_call(L, 2, 1);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    lua_pushboolean(L, 1);
  }
  return 1;
}

int Require(lua_State* L) {
  return Guarded(L, [L](HostState& host) {
    const std::string name = luaL_checkstring(L, 1);
    lua_settop(L, 1);
    if (auto module = host.modules.find(name); module != host.modules.end()) {
      Push(host, L, module->second);
      Remember(L, name);
      return 1;
    }
    if (lua_getfield(L, lua_upvalueindex(kLoaded), name.c_str()) != LUA_TNIL) return 1;
    lua_pop(L, 1);
    if (Preloaded(L, name)) {
      Remember(L, name);
      return 1;
    }
    if (!IsModuleName(name))
      return luaL_error(L, "'%s' is not a module name (a module stays inside its search folders)",
                        name.c_str());
    std::vector<std::string> tried;
    std::optional<ModuleFile> file = FindModuleFile(SearchPathOf(L, host), host.searchPath, name, tried);
    if (!file) return NotFound(L, name, tried);
    LoadModuleFile(L, name, *file);
    Remember(L, name);
    return 1;
  });
}

}  // namespace

void NewPackageTable(HostState& host, lua_State* L, int loaded) {
  loaded = lua_absindex(L, loaded);
  lua_createtable(L, 0, 2);
  lua_pushvalue(L, loaded);
  lua_setfield(L, -2, "loaded");
  lua_newtable(L);
  lua_setfield(L, -2, "preload");
  lua_rawgeti(L, LUA_REGISTRYINDEX, host.refs.packageMeta);
  lua_setmetatable(L, -2);
}

void PushRequire(lua_State* L, int env, int loaded, int package) {
  env = lua_absindex(L, env);
  loaded = lua_absindex(L, loaded);
  package = lua_absindex(L, package);
  lua_pushvalue(L, env);
  lua_pushvalue(L, loaded);
  lua_pushvalue(L, package);
  lua_pushcclosure(L, &Require, 3);
}

}  // namespace glimmora::script::lua
