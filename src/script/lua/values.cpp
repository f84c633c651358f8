#include <string_view>

#include "core/value/function.h"
#include "core/value/table.h"
#include "script/lua/bridge.h"

namespace glimmora::script::lua {

void Push(HostState& host, lua_State* L, const core::Value& value) {
  switch (value.kind()) {
    case core::Kind::Nil:
      lua_pushnil(L);
      return;
    case core::Kind::Boolean:
      lua_pushboolean(L, *value.asBoolean());
      return;
    case core::Kind::Integer:
      lua_pushinteger(L, static_cast<lua_Integer>(*value.asInteger()));
      return;
    case core::Kind::Number:
      lua_pushnumber(L, static_cast<lua_Number>(*value.asNumber()));
      return;
    case core::Kind::String: {
      const std::string& text = *value.asString();
      lua_pushlstring(L, text.data(), text.size());
      return;
    }
    case core::Kind::Table:
    case core::Kind::Function:
      if (host.PushCrossed(L, value.address())) return;
      PushProxy(host, L, value, value.address());
      return;
    case core::Kind::Handle:
      PushProxy(host, L, value, value.address());
      return;
    default:
      PushMaths(host, L, value);
      return;
  }
}

core::Value ToValue(HostState& host, lua_State* L, int index) {
  switch (lua_type(L, index)) {
    case LUA_TBOOLEAN:
      return core::Bool(lua_toboolean(L, index) != 0);
    case LUA_TNUMBER:
      if (lua_isinteger(L, index)) return core::Int(lua_tointeger(L, index));
      return core::Num(lua_tonumber(L, index));
    case LUA_TSTRING: {
      size_t n = 0;
      const char* text = lua_tolstring(L, index, &n);
      return core::Value(std::string_view(text, n));
    }
    case LUA_TUSERDATA:
      return FromUserdata(host, L, index);
    case LUA_TTABLE:
      return core::Value(host.CrossTable(L, index));
    case LUA_TFUNCTION:
      return core::Value(host.CrossFunction(L, index));
    default:  // nil, threads and light userdata have no runtime form
      return core::Value();
  }
}

}  // namespace glimmora::script::lua
