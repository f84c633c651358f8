// require: the shared module cache first, then the runtime's registered modules, then the script
// files of the search path (inside their folders only). A module file runs in the shared globals and
// stays loaded under its name for the host's life.
#include <lauxlib.h>

#include <string>
#include <vector>

#include "script/core_services.h"
#include "script/lua/bridge.h"
#include "script/module_names.h"

namespace glimmora::script::lua {
namespace {

int NotFound(lua_State* L, const std::string& name, const std::vector<std::string>& tried) {
  std::string places;
  for (const auto& place : tried) places += "\n\tno file '" + place + "'";
  if (tried.empty()) places = "\n\tthe search path is empty";
  return luaL_error(L, "module '%s' not found:%s", name.c_str(), places.c_str());
}

void Remember(lua_State* L, int loaded, const std::string& name) {
  lua_pushvalue(L, -1);
  lua_setfield(L, loaded, name.c_str());
}

int LoadModuleFile(lua_State* L, const std::string& name, const ModuleFile& file) {
  std::optional<std::string> text = services::ReadText(file.fullPath);
  if (!text)
    return luaL_error(L, "module '%s': its file '%s' cannot be read", name.c_str(), file.displayName.c_str());
  const std::string chunkName = "@" + file.displayName;
  if (luaL_loadbufferx(L, text->data(), text->size(), chunkName.c_str(), "t") != LUA_OK) return lua_error(L);
  lua_pushstring(L, name.c_str());
  lua_pushstring(L, file.displayName.c_str());
  lua_call(L, 2, 1);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    lua_pushboolean(L, 1);
  }
  return 1;
}

}  // namespace

int Require(lua_State* L) {
  return Guarded(L, [L](HostState& host) {
    const std::string name = luaL_checkstring(L, 1);
    lua_settop(L, 1);
    lua_rawgeti(L, LUA_REGISTRYINDEX, host.refs.loaded);
    if (lua_getfield(L, 2, name.c_str()) != LUA_TNIL) return 1;
    lua_pop(L, 1);
    if (auto module = host.modules.find(name); module != host.modules.end()) {
      Push(host, L, module->second);
      Remember(L, 2, name);
      return 1;
    }
    if (!IsModuleName(name))
      return luaL_error(L, "'%s' is not a module name (a module stays inside its search folders)",
                        name.c_str());
    std::vector<std::string> tried;
    std::optional<ModuleFile> file = FindModuleFile(host.searchPath, name, tried);
    if (!file) return NotFound(L, name, tried);
    LoadModuleFile(L, name, *file);
    Remember(L, 2, name);
    return 1;
  });
}

}  // namespace glimmora::script::lua
