// The sandbox every package script runs in: the base, string, table, math, utf8 and coroutine
// libraries; `os` reduced to time and clock; `load` for text only; no io, debug, dofile, loadfile,
// string.dump, binary chunks or C modules. pcall and xpcall cannot hold back a call that ran out of
// its budget or of memory. Older scripts find `unpack`, a text-only `loadstring` and `bit`.
#include <lauxlib.h>
#include <lualib.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "script/core_services.h"
#include "script/lua/bridge.h"

namespace glimmora::script::lua {
namespace {

int FinishProtectedCall(lua_State* L, int status, lua_KContext extra) {
  if (status != LUA_OK && status != LUA_YIELD) {
    HostState& host = HostOf(L);
    if (status == LUA_ERRMEM) host.MarkOutOfMemory();
    if (host.exhausted()) return lua_error(L);
    lua_pushboolean(L, 0);
    lua_pushvalue(L, -2);
    return 2;
  }
  return lua_gettop(L) - static_cast<int>(extra);
}

int ProtectedCall(lua_State* L) {
  luaL_checkany(L, 1);
  lua_pushboolean(L, 1);
  lua_insert(L, 1);
  const int status = lua_pcallk(L, lua_gettop(L) - 2, LUA_MULTRET, 0, 0, &FinishProtectedCall);
  return FinishProtectedCall(L, status, 0);
}

// The script's message handler, run for every error but a stop: a stop is raised inside the stop
// hook, where no hook runs, so a handler that looped there could never be stopped (and the stop is
// re-raised whatever it answers). Upvalue: the script's handler.
int ScriptMessageHandler(lua_State* L) {
  if (HostOf(L).exhausted()) return 1;
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, 1);
  return 1;
}

int ProtectedCallWithHandler(lua_State* L) {
  const int n = lua_gettop(L);
  luaL_checktype(L, 2, LUA_TFUNCTION);
  lua_pushvalue(L, 2);
  lua_pushcclosure(L, &ScriptMessageHandler, 1);
  lua_replace(L, 2);
  lua_pushboolean(L, 1);
  lua_pushvalue(L, 1);
  lua_rotate(L, 3, 2);
  const int status = lua_pcallk(L, n - 2, LUA_MULTRET, 2, 2, &FinishProtectedCall);
  return FinishProtectedCall(L, status, 2);
}

}  // namespace

namespace {

constexpr const char* kBinaryRefused = "attempt to load a binary chunk (binary chunks are not accepted)";

// The reader of a chunk loaded in a mode without 't': the script's reader (upvalue 1), with its
// first piece refused when it starts a binary chunk (upvalue 2: whether a piece has been read).
int TextOnlyReader(lua_State* L) {
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_call(L, 0, 1);
  if (lua_toboolean(L, lua_upvalueindex(2)) || lua_type(L, -1) != LUA_TSTRING) return 1;
  std::size_t length = 0;
  const char* piece = lua_tolstring(L, -1, &length);
  if (length == 0) return 1;
  lua_pushboolean(L, 1);
  lua_replace(L, lua_upvalueindex(2));
  if (piece[0] == LUA_SIGNATURE[0]) return luaL_error(L, kBinaryRefused);
  return 1;
}

}  // namespace

// load(chunk [, chunkname [, mode [, env]]]) for text chunks only. A mode with 't' loads as "t"
// (Lua refuses a binary chunk itself); a mode without it refuses text as Lua does ("attempt to load
// a text chunk (mode is 'b')"), and refuses a binary chunk too. Upvalues: Lua's load, and the scope's
// globals, which a chunk loaded without an env of its own runs in (none for the shared load).
int LoadText(lua_State* L) {
  const bool ownEnv = lua_gettop(L) >= 4;
  lua_settop(L, 4);
  if (!ownEnv && !lua_isnone(L, lua_upvalueindex(2))) {
    lua_pushvalue(L, lua_upvalueindex(2));
    lua_replace(L, 4);
  }
  const int args = ownEnv || !lua_isnil(L, 4) ? 4 : 3;
  const char* mode = luaL_optstring(L, 3, "bt");
  if (std::strchr(mode, 't')) {
    lua_pushliteral(L, "t");
    lua_replace(L, 3);
  } else if (lua_type(L, 1) == LUA_TSTRING) {
    if (lua_tostring(L, 1)[0] == LUA_SIGNATURE[0]) {
      luaL_pushfail(L);
      lua_pushstring(L, kBinaryRefused);
      return 2;
    }
  } else if (lua_type(L, 1) == LUA_TFUNCTION) {
    lua_pushvalue(L, 1);
    lua_pushboolean(L, 0);
    lua_pushcclosure(L, &TextOnlyReader, 2);
    lua_replace(L, 1);
  }
  lua_settop(L, args);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, args, LUA_MULTRET);
  return lua_gettop(L);
}

namespace {

int Print(lua_State* L) {
  std::string line;
  for (int i = 1, n = lua_gettop(L); i <= n; ++i) {
    if (i > 1) line += '\t';
    size_t length = 0;
    const char* text = luaL_tolstring(L, i, &length);
    line.append(text, length);
    lua_pop(L, 1);
  }
  services::LogInfo(line);
  return 0;
}

// A collection costs the budget what marking and sweeping the scripts' memory costs beside plain
// instructions, so that a loop of collections stops as a loop of instructions does.
void ChargeCollection(HostState& host, lua_State* L) {
  constexpr std::int64_t kLeast = 10'000;
  host.CountInstructions(std::max<std::int64_t>(kLeast, static_cast<std::int64_t>(host.memoryInUse() / 16)));
  if (host.exhausted()) RaiseBudgetError(host, L);
}

int CollectGarbage(lua_State* L) {
  const char* option = luaL_optstring(L, 1, "collect");
  for (const char* allowed : {"collect", "count", "step", "isrunning"}) {
    if (std::strcmp(option, allowed) != 0) continue;
    if (std::strcmp(option, "collect") == 0 || std::strcmp(option, "step") == 0)
      ChargeCollection(HostOf(L), L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
  }
  return luaL_error(L, "collectgarbage option '%s' is not available to scripts", option);
}

// package.path reads the runtime's search path until the script sets its own, which stays in that
// package table (a scope's own); a path a script sets is honoured only inside the runtime's folders.
int PackageIndex(lua_State* L) {
  if (lua_type(L, 2) != LUA_TSTRING || std::strcmp(lua_tostring(L, 2), "path") != 0) return 0;
  const std::string& path = HostOf(L).searchPath;
  lua_pushlstring(L, path.data(), path.size());
  return 1;
}

int PackageNewIndex(lua_State* L) {
  if (lua_type(L, 2) == LUA_TSTRING && std::strcmp(lua_tostring(L, 2), "path") == 0) luaL_checkstring(L, 3);
  lua_rawset(L, 1);
  return 0;
}

void OpenLibraries(lua_State* L) {
  const struct {
    const char* name;
    lua_CFunction open;
  } libraries[] = {{LUA_GNAME, luaopen_base},       {LUA_STRLIBNAME, luaopen_string},
                   {LUA_TABLIBNAME, luaopen_table}, {LUA_MATHLIBNAME, luaopen_math},
                   {LUA_UTF8LIBNAME, luaopen_utf8}, {LUA_COLIBNAME, luaopen_coroutine}};
  for (const auto& library : libraries) {
    luaL_requiref(L, library.name, library.open, 1);
    lua_pop(L, 1);
  }
}

void SetGlobalFunction(lua_State* L, const char* name, lua_CFunction function,
                       const char* upvalue = nullptr) {
  if (upvalue) {
    lua_getglobal(L, upvalue);
    lua_pushcclosure(L, function, 1);
  } else {
    lua_pushcfunction(L, function);
  }
  lua_setglobal(L, name);
}

// The table on top of the stack made the global `name` and what require(name) finds; popped.
void PublishLibrary(lua_State* L, const char* name) {
  lua_pushvalue(L, -1);
  lua_setglobal(L, name);
  lua_getfield(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
  lua_insert(L, -2);
  lua_setfield(L, -2, name);
  lua_pop(L, 1);
}

// os with time and clock only; require("os") finds the same table.
void OpenReducedOs(lua_State* L) {
  lua_pushcfunction(L, luaopen_os);
  lua_call(L, 0, 1);
  lua_createtable(L, 0, 2);
  for (const char* name : {"time", "clock"}) {
    lua_getfield(L, -2, name);
    lua_setfield(L, -2, name);
  }
  PublishLibrary(L, "os");
  lua_pop(L, 1);
}

void ReplaceBaseFunctions(HostState& host, lua_State* L) {
  for (const char* name : {"dofile", "loadfile", "warn"}) {
    lua_pushnil(L);
    lua_setglobal(L, name);
  }
  lua_getglobal(L, "load");
  lua_pushvalue(L, -1);
  lua_pushvalue(L, -1);
  host.refs.load = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_pushcclosure(L, &LoadText, 1);
  lua_setglobal(L, "load");
  lua_pushcclosure(L, &LoadText, 1);
  lua_setglobal(L, "loadstring");
  SetGlobalFunction(L, "setmetatable", &SetMetatable);
  SetGlobalFunction(L, "collectgarbage", &CollectGarbage, "collectgarbage");
  SetGlobalFunction(L, "pcall", &ProtectedCall);
  SetGlobalFunction(L, "xpcall", &ProtectedCallWithHandler);
  SetGlobalFunction(L, "print", &Print);
  lua_getglobal(L, LUA_TABLIBNAME);
  lua_getfield(L, -1, "unpack");
  lua_setglobal(L, "unpack");
  lua_pop(L, 1);
}

// What a method call on a text finds beyond the string library: the name in the calling script's own
// copy of `string` (a helper the script added), found through the caller's globals.
int StringMethodOfScope(lua_State* L) {
  lua_Debug caller;
  if (!lua_getstack(L, 1, &caller) || !lua_getinfo(L, "f", &caller)) return 0;
  const int function = lua_gettop(L);
  for (int i = 1;; ++i) {
    const char* name = lua_getupvalue(L, function, i);
    if (!name) return 0;
    if (std::strcmp(name, "_ENV") == 0) break;
    lua_pop(L, 1);
  }
  if (!lua_istable(L, -1)) return 0;
  lua_pushliteral(L, LUA_STRLIBNAME);
  if (lua_rawget(L, -2) != LUA_TTABLE || lua_rawequal(L, -1, 1)) return 0;
  lua_pushvalue(L, 2);
  lua_rawget(L, -2);
  return 1;
}

// The string library with the budgeted pattern functions and without dump. Method calls on texts
// find the library's own functions in a copy no script reaches (the string metatable is locked), so
// no script changes them for another.
void CloseStringLibrary(lua_State* L) {
  lua_getglobal(L, LUA_STRLIBNAME);
  lua_pushnil(L);
  lua_setfield(L, -2, "dump");
  ReplacePatternFunctions(L, -1);
  lua_newtable(L);
  lua_pushnil(L);
  while (lua_next(L, -3)) {
    lua_pushvalue(L, -2);
    lua_insert(L, -2);
    lua_rawset(L, -4);
  }
  lua_createtable(L, 0, 2);
  lua_pushcfunction(L, &StringMethodOfScope);
  lua_setfield(L, -2, "__index");
  lua_pushliteral(L, "locked");
  lua_setfield(L, -2, "__metatable");
  lua_setmetatable(L, -2);
  lua_pushliteral(L, "");
  lua_getmetatable(L, -1);
  lua_pushvalue(L, -3);
  lua_setfield(L, -2, "__index");
  lua_pushliteral(L, "locked");
  lua_setfield(L, -2, "__metatable");
  lua_pop(L, 4);
}

// The shared package table (of scripts run without a scope) and its require.
void OpenPackageTable(HostState& host, lua_State* L) {
  const luaL_Reg meta[] = {{"__index", &PackageIndex}, {"__newindex", &PackageNewIndex}, {nullptr, nullptr}};
  host.refs.packageMeta = NewLockedMetatable(L, meta);
  lua_getfield(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
  lua_pushvalue(L, -1);
  host.refs.loaded = luaL_ref(L, LUA_REGISTRYINDEX);
  const int loaded = lua_gettop(L);
  NewPackageTable(host, L, loaded);
  lua_pushvalue(L, -1);
  lua_setglobal(L, "package");
  lua_pushvalue(L, -1);
  lua_setfield(L, loaded, "package");
  lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
  lua_insert(L, -2);
  PushRequire(L, lua_gettop(L) - 1, loaded, lua_gettop(L));
  lua_setglobal(L, "require");
  lua_pop(L, 3);
}

void MakeScopeMetatable(HostState& host, lua_State* L) {
  lua_newtable(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
  lua_setfield(L, -2, "__index");
  lua_pushliteral(L, "locked");
  lua_setfield(L, -2, "__metatable");
  host.refs.scopeMeta = luaL_ref(L, LUA_REGISTRYINDEX);
}

}  // namespace

void OpenSandbox(HostState& host, lua_State* L) {
  OpenLibraries(L);
  OpenReducedOs(L);
  ReplaceBaseFunctions(host, L);
  lua_getglobal(L, LUA_COLIBNAME);
  TrackCoroutines(host, L, -1);
  lua_pop(L, 1);
  CloseStringLibrary(L);
  OpenBitLibrary(L);
  PublishLibrary(L, "bit");
  OpenPackageTable(host, L);
  MakeScopeMetatable(host, L);
}

}  // namespace glimmora::script::lua
