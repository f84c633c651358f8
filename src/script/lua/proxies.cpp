// Proxies: how runtime tables, functions and engine handles show in scripts. One proxy per object
// (kept in a weak-valued table by address), holding the object for as long as it lives; metatables
// are locked.
#include <lauxlib.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/object_model.h"
#include "script/core_services.h"
#include "script/lua/bridge.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::script::lua {
namespace {

// A walk over a runtime table, begun by pairs: the entries as they stood at its start.
struct EntriesBox {
  std::vector<std::pair<value::Value, value::Value>> entries;
  size_t next = 0;
};

ValueBox& BoxAt(lua_State* L, int index) {
  return *static_cast<ValueBox*>(lua_touserdata(L, index));
}

value::Table& TableAt(lua_State* L, int index) {
  return *const_cast<value::Table*>(BoxAt(L, index).value.tablePointer());
}

value::Value KeyAt(HostState& host, lua_State* L, int index, std::string_view& text) {
  if (lua_type(L, index) == LUA_TSTRING) {
    size_t n = 0;
    const char* s = lua_tolstring(L, index, &n);
    text = std::string_view(s, n);
    return value::Value();
  }
  return ToValue(host, L, index);
}

value::Values ArgumentsFrom(HostState& host, lua_State* L, int first) {
  const int top = lua_gettop(L);
  value::Values args;
  args.reserve(static_cast<size_t>(top >= first ? top - first + 1 : 0));
  for (int i = first; i <= top; ++i) args.push_back(ToValue(host, L, i));
  return args;
}

// The arguments of a call from a script, in the host's list for this nesting depth: no list is
// built per call, and the list is emptied when the call ends (so it holds nothing past the call).
class ArgumentList {
 public:
  ArgumentList(HostState& host, lua_State* L, int first) : lease_{host, host.TakeArgumentList()} {
    const int top = lua_gettop(L);
    for (int i = first; i <= top; ++i) lease_.list.push_back(ToValue(host, L, i));
  }
  ArgumentList(const ArgumentList&) = delete;
  ArgumentList& operator=(const ArgumentList&) = delete;

  const value::Values& values() const { return lease_.list; }

 private:
  // Gives the list back however the call ends (a script error unwinds through here too).
  struct Lease {
    HostState& host;
    value::Values& list;
    ~Lease() {
      list.clear();
      host.GiveBackArgumentList();
    }
  };
  Lease lease_;
};

int PushResults(HostState& host, lua_State* L, const value::Values& results) {
  luaL_checkstack(L, static_cast<int>(results.size()), "too many results");
  for (const auto& r : results) Push(host, L, r);
  return static_cast<int>(results.size());
}

int PushResults(HostState& host, lua_State* L, const value::Results& results) {
  luaL_checkstack(L, static_cast<int>(results.size()), "too many results");
  for (size_t i = 0; i < results.size(); ++i) Push(host, L, results[i]);
  return static_cast<int>(results.size());
}

int DestroyProxy(lua_State* L) {
  --HostOf(L).liveProxies;
  return DestroyBox<ValueBox>(L);
}

int ProxyText(lua_State* L) {
  const value::Value& value = BoxAt(L, 1).value;
  std::string kind = value.isFunction() ? "function"
                     : value.isHandle() ? core::GetTypeNameText(value)
                                        : "table";
  char text[64];
  std::snprintf(text, sizeof text, "%s: %p", kind.c_str(), value.address());
  lua_pushstring(L, text);
  return 1;
}

int TableIndex(lua_State* L) {
  return Guarded(L, [L](HostState& host) {
    const value::Table& table = TableAt(L, 1);
    std::string_view text;
    value::Value key = KeyAt(host, L, 2, text);
    Push(host, L, key.isAbsent() ? table.get(text) : table.get(key));
    return 1;
  });
}

int TableNewIndex(lua_State* L) {
  return Guarded(L, [L](HostState& host) {
    value::Table& table = TableAt(L, 1);
    std::string_view text;
    value::Value key = KeyAt(host, L, 2, text);
    value::Value value = ToValue(host, L, 3);
    if (key.isAbsent())
      table.rawset(text, std::move(value));
    else
      table.rawset(key, std::move(value));
    return 0;
  });
}

int TableLength(lua_State* L) {
  return Guarded(L, [L](HostState&) {
    lua_pushinteger(L, static_cast<lua_Integer>(TableAt(L, 1).length()));
    return 1;
  });
}

int NextEntry(lua_State* L) {
  return Guarded(L, [L](HostState& host) {
    auto* walk = static_cast<EntriesBox*>(lua_touserdata(L, lua_upvalueindex(1)));
    if (walk->next >= walk->entries.size()) {
      lua_pushnil(L);
      return 1;
    }
    const auto& [key, value] = walk->entries[walk->next++];
    Push(host, L, key);
    Push(host, L, value);
    return 2;
  });
}

int TablePairs(lua_State* L) {
  return Guarded(L, [L](HostState& host) {
    std::vector<std::pair<value::Value, value::Value>> entries;
    for (auto entry : TableAt(L, 1)) entries.push_back(std::move(entry));
    NewBox<EntriesBox>(L, host.refs.entriesMeta, std::move(entries), size_t{0});
    lua_pushcclosure(L, &NextEntry, 1);
    lua_pushvalue(L, 1);
    lua_pushnil(L);
    return 3;
  });
}

int TableCall(lua_State* L) {
  return Guarded(L, [L](HostState& host) {
    value::ClassPtr cls = BoxAt(L, 1).value.asClass();
    if (!cls) return luaL_error(L, "attempt to call a table value");
    return PushResults(host, L, {value::Value(core::Construct(cls, ArgumentsFrom(host, L, 2)))});
  });
}

// A function with a direct body takes its arguments as a span and answers into a buffer; one with a
// list body gets the depth's list. The proxy at 1 holds the function for the length of the call.
int FunctionCall(lua_State* L) {
  return Guarded(L, [L](HostState& host) {
    const value::FunctionObject& function = *BoxAt(L, 1).value.functionPointer();
    ArgumentList args(host, L, 2);
    if (!function.direct) return PushResults(host, L, function.body(args.values()));
    value::Results results;
    function.direct(value::Args(args.values()), results);
    return PushResults(host, L, results);
  });
}

int HandleIndex(lua_State* L) {
  return Guarded(L, [L](HostState& host) {
    value::NativePtr handle = BoxAt(L, 1).value.asHandle();
    const char* name = lua_tostring(L, 2);
    if (!name || lua_type(L, 2) != LUA_TSTRING) return 0;
    if (handle->isReleased())
      return luaL_error(L, "attempt to index a released engine object (field '%s')", name);
    if (host.handleOperations) {
      value::Value operation = host.handleOperations(handle, name);
      if (!operation.isAbsent()) {
        Push(host, L, operation);
        return 1;
      }
    }
    bool found = false;
    Push(host, L, services::NativeMember(*handle, name, found));
    return 1;
  });
}

int HandleNewIndex(lua_State* L) {
  return Guarded(L, [L](HostState& host) {
    value::NativePtr handle = BoxAt(L, 1).value.asHandle();
    const char* name = luaL_checkstring(L, 2);
    if (handle->isReleased())
      return luaL_error(L, "attempt to write into a released engine object (field '%s')", name);
    bool found = false;
    services::NativeMember(*handle, name, found);
    if (!found) return luaL_error(L, "%s has no member '%s'", handle->GetTypeName().c_str(), name);
    services::SetNativeMember(*handle, name, ToValue(host, L, 3));
    return 0;
  });
}

int MetaRefFor(const HostState& host, value::Kind kind) {
  switch (kind) {
    case value::Kind::Function:
      return host.refs.functionMeta;
    case value::Kind::Handle:
      return host.refs.handleMeta;
    default:
      return host.refs.tableMeta;
  }
}

const void* MakeMetatable(lua_State* L, const luaL_Reg* functions, int& ref) {
  ref = NewLockedMetatable(L, functions);
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
  const void* id = lua_topointer(L, -1);
  lua_pop(L, 1);
  return id;
}

}  // namespace

int NewLockedMetatable(lua_State* L, const luaL_Reg* functions) {
  lua_newtable(L);
  luaL_setfuncs(L, functions, 0);
  lua_pushliteral(L, "locked");
  lua_setfield(L, -2, "__metatable");
  return luaL_ref(L, LUA_REGISTRYINDEX);
}

bool PushKnownProxy(HostState& host, lua_State* L, const void* address) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, host.refs.proxies);
  if (lua_rawgetp(L, -1, address) == LUA_TNIL) {
    lua_pop(L, 2);
    return false;
  }
  lua_remove(L, -2);
  return true;
}

value::Values& HostState::TakeArgumentList() {
  if (argumentDepth_ == argumentLists_.size()) argumentLists_.push_back(std::make_unique<value::Values>());
  return *argumentLists_[argumentDepth_++];
}

void HostState::GiveBackArgumentList() {
  --argumentDepth_;
}

void PushProxy(HostState& host, lua_State* L, const value::Value& value, const void* address) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, host.refs.proxies);
  if (lua_rawgetp(L, -1, address) != LUA_TNIL) {
    lua_remove(L, -2);
    return;
  }
  lua_pop(L, 1);
  NewBox<ValueBox>(L, MetaRefFor(host, value.kind()), value);
  ++host.liveProxies;
  lua_pushvalue(L, -1);
  lua_rawsetp(L, -3, address);
  lua_remove(L, -2);
}

value::Value FromUserdata(HostState& host, lua_State* L, int index) {
  if (!lua_getmetatable(L, index)) return value::Value();
  const void* meta = lua_topointer(L, -1);
  lua_pop(L, 1);
  if (meta == host.tableMetaId || meta == host.functionMetaId || meta == host.handleMetaId ||
      meta == host.mathsMetaId)
    return BoxAt(L, index).value;
  return value::Value();
}

void MakeProxyMetatables(HostState& host, lua_State* L) {
  const luaL_Reg tables[] = {{"__index", &TableIndex}, {"__newindex", &TableNewIndex},
                             {"__len", &TableLength},  {"__pairs", &TablePairs},
                             {"__call", &TableCall},   {"__tostring", &ProxyText},
                             {"__gc", &DestroyProxy},  {nullptr, nullptr}};
  const luaL_Reg functions[] = {
      {"__call", &FunctionCall}, {"__tostring", &ProxyText}, {"__gc", &DestroyProxy}, {nullptr, nullptr}};
  const luaL_Reg handles[] = {{"__index", &HandleIndex},
                              {"__newindex", &HandleNewIndex},
                              {"__tostring", &ProxyText},
                              {"__gc", &DestroyProxy},
                              {nullptr, nullptr}};
  const luaL_Reg entries[] = {{"__gc", &DestroyBox<EntriesBox>}, {nullptr, nullptr}};
  host.tableMetaId = MakeMetatable(L, tables, host.refs.tableMeta);
  host.functionMetaId = MakeMetatable(L, functions, host.refs.functionMeta);
  host.handleMetaId = MakeMetatable(L, handles, host.refs.handleMeta);
  host.refs.entriesMeta = NewLockedMetatable(L, entries);
}

}  // namespace glimmora::script::lua
