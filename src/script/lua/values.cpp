#include <string_view>

#include "script/lua/bridge.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::script::lua {

void Push(HostState& host, lua_State* L, const value::Value& value) {
  if (PushPlain(L, value)) return;
  switch (value.kind()) {
    case value::Kind::String: {
      const std::string& text = *value.asString();
      lua_pushlstring(L, text.data(), text.size());
      return;
    }
    case value::Kind::Table:
    case value::Kind::Function:
      // A value that has a proxy is no crossing (a crossing's wrapper never gets one), so the
      // proxy is looked for first: runtime objects and their operations are the usual case.
      if (PushKnownProxy(host, L, value.address()) || host.PushCrossed(L, value.address())) return;
      if (value.isFunction() && PushKnownBoundOperation(host, L, value.address())) return;
      PushProxy(host, L, value, value.address());
      return;
    case value::Kind::Handle:
      PushProxy(host, L, value, value.address());
      return;
    default:
      PushMaths(host, L, value);
      return;
  }
}

value::Value ToValue(HostState& host, lua_State* L, int index) {
  if (lua_isinteger(L, index)) return value::Int(lua_tointeger(L, index));  // the usual argument
  switch (lua_type(L, index)) {
    case LUA_TBOOLEAN:
      return value::Bool(lua_toboolean(L, index) != 0);
    case LUA_TNUMBER:
      return value::Num(lua_tonumber(L, index));
    case LUA_TSTRING: {
      size_t n = 0;
      const char* text = lua_tolstring(L, index, &n);
      return value::Value(std::string_view(text, n));
    }
    case LUA_TUSERDATA:
      return FromUserdata(host, L, index);
    case LUA_TTABLE:
      return value::Value(host.CrossTable(L, index));
    case LUA_TFUNCTION:
      if (lua_iscfunction(L, index))
        if (value::Value operation = FromBoundOperation(L, index); !operation.isAbsent()) return operation;
      return value::Value(host.CrossFunction(L, index));
    default:  // nil, threads and light userdata have no runtime form
      return value::Value();
  }
}

}  // namespace glimmora::script::lua
