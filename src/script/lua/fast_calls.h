#pragma once
// The usual call from the runtime into a script, inline where the call site makes it (calls.cpp has
// the rules of the fast path): an outermost call on the main thread, at the foot of its stack, with
// the callee and the operation's name in foot slots (host_state.h). Nothing is decided at such a call
// but what it must: the stack is at its foot, the function is found by raw reads, the arguments are
// plain. Every other call goes on to TryFastCall or the general path.
#include <lua.h>

#include <string_view>

#include "script/lua/bridge.h"
#include "script/lua/host_state.h"
#include "value/call_results.h"
#include "value/function.h"

namespace glimmora::script::lua {

// Replaces the absent own field at the top by `object[name]` as Lua's indexing finds it when each
// `__index` on the way is a table (raw reads only); false when a step would run a metamethod. The
// name is the string at the stack index `nameSlot`, or (with no slot, 0) the registry's `nameRef`.
bool FollowIndexTables(lua_State* L, int object, int nameRef, int nameSlot, int indexNameRef);

// With a table at `object` (the top), pushes its operation `name` when it is a function found by
// raw reads; false (the stack as it was) otherwise.
inline bool FindFunctionRaw(lua_State* L, int object, int nameRef, int indexNameRef) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, nameRef);
  const int type = lua_rawget(L, object);
  if (type == LUA_TFUNCTION ||
      (type == LUA_TNIL && FollowIndexTables(L, object, nameRef, 0, indexNameRef) && lua_isfunction(L, -1)))
    return true;
  lua_settop(L, object);
  return false;
}

// Inline in the call site's own call, which makes no other call of the host's around it.
[[gnu::always_inline]] inline HostState::Fast HostState::CallFromFoot(int valueSlot, int nameSlot,
                                                                      CallKind kind, value::Args args,
                                                                      value::Results& results,
                                                                      std::string_view what) {
  results.clear();
  lua_State* L = main_;
  const int count = static_cast<int>(args.size());
  if (depth_ != 0 || (current_ && current_ != main_) || count + kCallSlots > kFootRoom ||
      lua_gettop(L) != footHandler_)
    return Fast::NotFast;
  if (!givenBackSlots_.empty()) EmptyGivenBackSlots();
  // A method: [function, the table (the receiver)]; a function: [function] (the slot holds one).
  const bool method = nameSlot != 0;
  if (method) {
    lua_pushvalue(L, nameSlot);
    const int type = lua_rawget(L, valueSlot);
    if (type != LUA_TFUNCTION &&
        !(type == LUA_TNIL && FollowIndexTables(L, valueSlot, LUA_NOREF, nameSlot, indexNameRef_) &&
          lua_isfunction(L, -1)))
      return NotAtFoot();
  }
  lua_pushvalue(L, valueSlot);
  for (const value::Value& arg : args)
    if (!PushPlain(L, arg)) return NotAtFoot();
  BeginOutermost(kind);
  const bool wasInRuntime = watchdog_->SetInRuntime(false);
  ++depth_;
  const int status = lua_pcall(L, count + (method ? 1 : 0), LUA_MULTRET, footHandler_);
  if (status == LUA_ERRMEM) overMemory_ = true;
  FinishOutermost(L, footHandler_);
  --depth_;
  watchdog_->SetInRuntime(wasInRuntime);
  if (status != LUA_OK || lua_gettop(L) != footHandler_) return EndAtFoot(status, results, what);
  return Fast::Done;
}

}  // namespace glimmora::script::lua
