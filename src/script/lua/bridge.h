#pragma once
// The bridge between Lua values and the runtime's dynamic values (see script_host.h for the rules).
#include <lauxlib.h>
#include <lua.h>

#include "script/lua/host_state.h"
#include "value/value.h"

namespace glimmora::script::lua {

// The userdata of proxies and maths values: the runtime value they stand for.
struct ValueBox {
  value::Value value;
};

// Pushes a runtime value onto the thread's stack.
void Push(HostState& host, lua_State* L, const value::Value& value);
// Pushes a nil, boolean or number (no text, table or userdata is made); false, nothing pushed, for
// any other value.
inline bool PushPlain(lua_State* L, const value::Value& value) {
  switch (value.kind()) {
    case value::Kind::Nil:
      lua_pushnil(L);
      return true;
    case value::Kind::Boolean:
      lua_pushboolean(L, *value.asBoolean());
      return true;
    case value::Kind::Integer:
      lua_pushinteger(L, static_cast<lua_Integer>(*value.as<std::int64_t>()));
      return true;
    case value::Kind::Number:
      lua_pushnumber(L, static_cast<lua_Number>(*value.as<double>()));
      return true;
    default:
      return false;
  }
}
// The runtime value of a stack slot (a script table or function becomes a crossing).
value::Value ToValue(HostState& host, lua_State* L, int index);
// The same, with the usual argument of a runtime function (an integer) read in place.
inline value::Value ArgumentValue(HostState& host, lua_State* L, int index) {
  if (lua_isinteger(L, index)) return value::Int(lua_tointeger(L, index));
  return ToValue(host, L, index);
}

// Proxies of runtime tables, functions and engine handles (proxies.cpp).
void PushProxy(HostState& host, lua_State* L, const value::Value& value, const void* address);
// Pushes the proxy of the object at the address if it has one; false (nothing pushed) otherwise.
bool PushKnownProxy(HostState& host, lua_State* L, const void* address);
// Operations read from a runtime object's class (or an engine object's) cross as C functions bound
// to the operation, one per operation (kept in a weak-valued table by address), called directly.
void PushBoundOperation(HostState& host, lua_State* L, const value::Value& operation);
// The same with the table of bound operations at the index `table`.
void PushBoundOperation(HostState& host, lua_State* L, const value::Value& operation, int table);
// Pushes the bound C function of the operation at the address if it has one; false otherwise.
bool PushKnownBoundOperation(HostState& host, lua_State* L, const void* address);
bool PushKnownBoundOperation(HostState& host, lua_State* L, const void* address, int table);
// The operation behind a bound C function at the index, or absent for any other function.
value::Value FromBoundOperation(lua_State* L, int index);
// The runtime value behind one of the bridge's userdata, or absent for anything else.
value::Value FromUserdata(HostState& host, lua_State* L, int index);
void MakeProxyMetatables(HostState& host, lua_State* L);

// Maths values (maths_values.cpp).
bool IsMaths(value::Kind kind);
void PushMaths(HostState& host, lua_State* L, const value::Value& value);
void MakeMathsMetatable(HostState& host, lua_State* L);

// Userdata that hold a C++ object: made with its metatable, destroyed by __gc.
template <class T, class... Args>
T* NewBox(lua_State* L, int metaRef, Args&&... args) {
  void* memory = lua_newuserdatauv(L, sizeof(T), 0);
  T* box = new (memory) T{std::forward<Args>(args)...};
  lua_rawgeti(L, LUA_REGISTRYINDEX, metaRef);
  lua_setmetatable(L, -2);
  return box;
}
template <class T>
int DestroyBox(lua_State* L) {
  static_cast<T*>(lua_touserdata(L, 1))->~T();
  return 0;
}

// The owner boxes of script values handed to the runtime (crossings.cpp).
void MakeCrossingMetatables(HostState& host, lua_State* L);
// Pushes the script value of a crossing; raises when the script value has been collected.
void PushCrossing(HostState& host, lua_State* L, int id);

// A metatable in the registry, locked against getmetatable and setmetatable; answers its ref.
int NewLockedMetatable(lua_State* L, const luaL_Reg* functions);

// The sandbox (sandbox.cpp, bit_library.cpp, require.cpp, string_patterns.cpp, finalisers.cpp,
// coroutines.cpp, scope_libraries.cpp).
void OpenSandbox(HostState& host, lua_State* L);
void OpenBitLibrary(lua_State* L);
int LoadText(lua_State* L);
int SetMetatable(lua_State* L);
void MakeFinaliserTables(HostState& host, lua_State* L);
// Puts the tracked resume, wrap and close into the coroutine table at the index (coroutines.cpp).
void TrackCoroutines(HostState& host, lua_State* L, int coroutineTable);
// Puts the budgeted find, match, gmatch and gsub into the string table at the index.
void ReplacePatternFunctions(lua_State* L, int stringTable);
// Pushes a package table over the module cache at `loaded`.
void NewPackageTable(HostState& host, lua_State* L, int loaded);
// Pushes a require that runs module files in the globals at `env`, keeps them in the cache at
// `loaded` and reads the search path of the package table at `package`.
void PushRequire(lua_State* L, int env, int loaded, int package);
// Fills a scope's globals with its own copies of the libraries, its own package table, module cache,
// require and load.
void OpenScopeLibraries(HostState& host, lua_State* L, int env);
// Message handler of protected calls: the message with a traceback.
int MessageHandler(lua_State* L);

}  // namespace glimmora::script::lua
