// The coroutine library's resume, wrap and close, tracked: each coroutine a script runs is known to
// the host for as long as it runs (HostState::Resumed), so that a call stopped at its deadline stops
// the loop inside a coroutine too, however deep coroutines resume coroutines. A call that is already
// stopped resumes nothing, and a stop inside a coroutine stops its resumer as well (as the sandbox's
// pcall re-raises it). Otherwise they answer as Lua's own.
//
// A coroutine a stop ended is kept aside (a weak table of the host's): the stop was raised inside
// the stop hook, so that thread never runs hooks again, and its pending `__close` handlers would run
// with no stop able to reach them. Closing it, or calling its wrapper again, runs none of them: the
// close answers false and the stop's error, the wrapper raises as for any dead coroutine.
#include <lauxlib.h>
#include <lualib.h>

#include <cstdlib>

#include "script/lua/bridge.h"

namespace glimmora::script::lua {
namespace {

void StopIfExhausted(HostState& host, lua_State* L) {
  if (host.exhausted()) RaiseBudgetError(host, L);
}

// Pushes the error a stop ended `co` with, or nothing (false) when no stop ended it.
bool PushStoppedError(HostState& host, lua_State* L, lua_State* co) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, host.refs.stoppedCoroutines);
  lua_pushthread(co);
  lua_xmove(co, L, 1);
  if (lua_rawget(L, -2) == LUA_TNIL) {
    lua_pop(L, 2);
    return false;
  }
  lua_remove(L, -2);
  return true;
}

bool StoppedByAStop(HostState& host, lua_State* L, lua_State* co) {
  if (!PushStoppedError(host, L, co)) return false;
  lua_pop(L, 1);
  return true;
}

// With the stop's error object on top of L: keeps `co` aside, then raises the error in the resumer.
[[noreturn]] void StopResumer(HostState& host, lua_State* L, lua_State* co) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, host.refs.stoppedCoroutines);
  lua_pushthread(co);
  lua_xmove(co, L, 1);
  lua_pushvalue(L, -3);
  lua_rawset(L, -3);
  lua_pop(L, 1);
  lua_error(L);
  std::abort();  // lua_error does not return
}

// Resumes `co` with `arguments` values from the top of L; answers how many results it moved onto L,
// or -1 with the error object on top.
int ResumeTracked(HostState& host, lua_State* L, lua_State* co, int arguments) {
  if (!lua_checkstack(co, arguments)) {
    lua_pushliteral(L, "too many arguments to resume");
    return -1;
  }
  lua_xmove(L, co, arguments);
  int results = 0;
  int status = LUA_OK;
  {
    HostState::Resumed running(host, co);
    status = lua_resume(co, L, arguments, &results);
  }
  if (status == LUA_OK || status == LUA_YIELD) {
    if (!lua_checkstack(L, results + 1)) {
      lua_pop(co, results);
      lua_pushliteral(L, "too many results to resume");
      return -1;
    }
    lua_xmove(co, L, results);
    return results;
  }
  if (status == LUA_ERRMEM) host.MarkOutOfMemory();
  lua_xmove(co, L, 1);
  if (host.exhausted()) StopResumer(host, L, co);
  return -1;
}

lua_State* CoroutineArgument(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTHREAD);
  return lua_tothread(L, 1);
}

// Whether `co` runs now (itself, or a coroutine that resumed the one running), which cannot be closed.
const char* RunningState(lua_State* L, lua_State* co) {
  if (co == L) return "running";
  lua_Debug frame;
  if (lua_status(co) == LUA_OK && lua_getstack(co, 0, &frame)) return "normal";
  return nullptr;
}

int Resume(lua_State* L) {
  lua_State* co = CoroutineArgument(L);
  HostState& host = HostOf(L);
  StopIfExhausted(host, L);
  const int results = ResumeTracked(host, L, co, lua_gettop(L) - 1);
  if (results < 0) {
    lua_pushboolean(L, 0);
    lua_insert(L, -2);
    return 2;
  }
  lua_pushboolean(L, 1);
  lua_insert(L, -(results + 1));
  return results + 1;
}

// The function coroutine.wrap answers: the coroutine is its upvalue.
int WrappedStep(lua_State* L) {
  lua_State* co = lua_tothread(L, lua_upvalueindex(1));
  HostState& host = HostOf(L);
  StopIfExhausted(host, L);
  const int results = ResumeTracked(host, L, co, lua_gettop(L));
  if (results >= 0) return results;
  int status = lua_status(co);
  if (status != LUA_OK && status != LUA_YIELD && !StoppedByAStop(host, L, co)) {
    // An error in the coroutine: its pending closes run.
    {
      HostState::Resumed closing(host, co);
      status = lua_resetthread(co);
    }
    lua_xmove(co, L, 1);
    StopIfExhausted(host, L);
  }
  if (status != LUA_ERRMEM && lua_type(L, -1) == LUA_TSTRING) {
    luaL_where(L, 1);
    lua_insert(L, -2);
    lua_concat(L, 2);
  }
  return lua_error(L);
}

int Wrap(lua_State* L) {
  luaL_checktype(L, 1, LUA_TFUNCTION);
  lua_State* co = lua_newthread(L);
  lua_pushvalue(L, 1);
  lua_xmove(L, co, 1);
  lua_pushcclosure(L, &WrappedStep, 1);
  return 1;
}

// Closing a suspended coroutine runs its pending `__close` handlers on it. Upvalue: Lua's close.
int Close(lua_State* L) {
  lua_State* co = CoroutineArgument(L);
  if (const char* state = RunningState(L, co)) return luaL_error(L, "cannot close a %s coroutine", state);
  HostState& host = HostOf(L);
  StopIfExhausted(host, L);
  if (PushStoppedError(host, L, co)) {
    lua_pushboolean(L, 0);
    lua_insert(L, -2);
    return 2;
  }
  {
    HostState::Resumed closing(host, co);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  }
  StopIfExhausted(host, L);
  return lua_gettop(L);
}

}  // namespace

void TrackCoroutines(HostState& host, lua_State* L, int coroutineTable) {
  coroutineTable = lua_absindex(L, coroutineTable);
  lua_newtable(L);
  lua_createtable(L, 0, 1);
  lua_pushliteral(L, "k");
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  host.refs.stoppedCoroutines = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_pushcfunction(L, &Resume);
  lua_setfield(L, coroutineTable, "resume");
  lua_pushcfunction(L, &Wrap);
  lua_setfield(L, coroutineTable, "wrap");
  lua_getfield(L, coroutineTable, "close");
  lua_pushcclosure(L, &Close, 1);
  lua_setfield(L, coroutineTable, "close");
}

}  // namespace glimmora::script::lua
