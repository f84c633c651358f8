// Finalisers of script tables. A `__gc` metamethod runs inside the collector with hooks off (no stop
// reaches it), so a finaliser that loops would stall every collection and the host's close. Scripts'
// tables are therefore never marked for Lua's own finalisation: the sandbox's setmetatable sets a
// metatable with `__gc` without letting the collector see it, and gives the table a guard of the
// host's (an ephemeron entry keyed by the table) whose own finaliser, in C, only queues the table
// and the `__gc` its metatable holds then. The queue runs after the call from the runtime that
// collected, each finaliser protected and under that call's budget.
#include <lauxlib.h>

#include <string>

#include "script/core_services.h"
#include "script/lua/bridge.h"

namespace glimmora::script::lua {
namespace {

int GuardCollected(lua_State* L) {
  HostState& host = HostOf(L);
  if (host.closing()) return 0;
  lua_rawgeti(L, 1, 1);
  const int object = lua_gettop(L);
  host.QueueFinaliser(L, object);
  // A table its finaliser brings back is finalised again only after another setmetatable, as in Lua.
  lua_rawgeti(L, LUA_REGISTRYINDEX, host.refs.finaliserGuards);
  lua_pushvalue(L, object);
  lua_pushnil(L);
  lua_rawset(L, -3);
  return 0;
}

void Guard(HostState& host, lua_State* L, int table) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, host.refs.finaliserGuards);
  lua_pushvalue(L, table);
  if (lua_rawget(L, -2) != LUA_TNIL) {
    lua_pop(L, 2);
    return;
  }
  lua_pop(L, 1);
  lua_pushvalue(L, table);
  lua_createtable(L, 1, 0);
  lua_pushvalue(L, table);
  lua_rawseti(L, -2, 1);
  lua_rawgeti(L, LUA_REGISTRYINDEX, host.refs.guardMeta);
  lua_setmetatable(L, -2);
  lua_rawset(L, -3);
  lua_pop(L, 1);
}

}  // namespace

int SetMetatable(lua_State* L) {
  HostState& host = HostOf(L);
  luaL_checktype(L, 1, LUA_TTABLE);
  const int kind = lua_type(L, 2);
  luaL_argexpected(L, kind == LUA_TNIL || kind == LUA_TTABLE, 2, "nil or table");
  if (luaL_getmetafield(L, 1, "__metatable") != LUA_TNIL)
    return luaL_error(L, "cannot change a protected metatable");
  lua_settop(L, 2);
  bool finalised = false;
  if (kind == LUA_TTABLE) {
    lua_pushliteral(L, "__gc");
    finalised = lua_rawget(L, 2) != LUA_TNIL;
    if (finalised) {
      lua_pushliteral(L, "__gc");
      lua_pushnil(L);
      lua_rawset(L, 2);
    }
  }
  lua_pushvalue(L, 2);
  lua_setmetatable(L, 1);
  if (finalised) {
    lua_pushliteral(L, "__gc");
    lua_pushvalue(L, 3);
    lua_rawset(L, 2);
    Guard(host, L, 1);
  }
  lua_settop(L, 1);
  return 1;
}

void MakeFinaliserTables(HostState& host, lua_State* L) {
  lua_newtable(L);
  lua_newtable(L);
  lua_pushliteral(L, "k");
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  host.refs.finaliserGuards = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_newtable(L);
  host.refs.pendingFinalisers = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_createtable(L, 0, 2);
  lua_pushcfunction(L, &GuardCollected);
  lua_setfield(L, -2, "__gc");
  lua_pushliteral(L, "locked");
  lua_setfield(L, -2, "__metatable");
  host.refs.guardMeta = luaL_ref(L, LUA_REGISTRYINDEX);
}

void HostState::QueueFinaliser(lua_State* L, int object) {
  if (!lua_getmetatable(L, object)) return;
  lua_pushliteral(L, "__gc");
  const int kind = lua_rawget(L, -2);
  if (kind == LUA_TNIL) {
    lua_pop(L, 2);
    return;
  }
  lua_rawgeti(L, LUA_REGISTRYINDEX, refs.pendingFinalisers);
  const lua_Integer next = static_cast<lua_Integer>(lua_rawlen(L, -1));
  lua_pushvalue(L, -2);
  lua_rawseti(L, -2, next + 1);
  lua_pushvalue(L, object);
  lua_rawseti(L, -2, next + 2);
  lua_pop(L, 3);
  finalisersQueued_ = true;
}

void HostState::RunPendingFinalisers(lua_State* L, int handler) {
  if (!finalisersQueued_ || closing_ || !lua_checkstack(L, 4)) return;
  finalisersQueued_ = false;
  const int top = lua_gettop(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, refs.pendingFinalisers);
  const lua_Integer count = static_cast<lua_Integer>(lua_rawlen(L, -1));
  if (count == 0) {
    lua_settop(L, top);
    return;
  }
  // The queue is taken whole: finalisers that this drain's own collections queue wait for the next call.
  lua_newtable(L);
  lua_rawseti(L, LUA_REGISTRYINDEX, refs.pendingFinalisers);
  const int queue = lua_gettop(L);
  lua_Integer ran = 0;
  for (lua_Integer i = 1; i + 1 <= count && !exhausted(); i += 2, ++ran) {
    lua_rawgeti(L, queue, i);
    lua_rawgeti(L, queue, i + 1);
    if (lua_pcall(L, 1, 0, handler) != LUA_OK) {
      services::LogError(std::string("script error in a finaliser: ") +
                         luaL_optstring(L, -1, "(no message)"));
      lua_pop(L, 1);
    }
  }
  if (ran * 2 < count)
    services::LogError("script error: " + std::to_string(count / 2 - ran) +
                       " finalisers were dropped, the call ran out of its budget");
  lua_settop(L, top);
}

}  // namespace glimmora::script::lua
