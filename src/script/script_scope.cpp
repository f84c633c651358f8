/*
 * Holds two references in the Lua registry, one to a scope's globals table and one to its list of
 * pinned values. Each access locks the weak host pointer and works inside a job the host runs;
 * without a host, or once closed, pinning does nothing and reads answer absent.
 */
#include "script/script_scope.h"

#include <lauxlib.h>

#include "script/lua/bridge.h"
#include "script/lua/host_state.h"

namespace glimmora::script {

ScriptScope::ScriptScope(std::weak_ptr<lua::HostState> host, std::string name, int envRef, int pinsRef)
    : host_(std::move(host)), name_(std::move(name)), envRef_(envRef), pinsRef_(pinsRef) {}

ScriptScope::ScriptScope(ScriptScope&& other) noexcept
    : host_(std::move(other.host_)),
      name_(std::move(other.name_)),
      envRef_(other.envRef_),
      pinsRef_(other.pinsRef_) {
  // Marks the source closed; otherwise its destructor would release the registry slots this scope
  // now owns.
  other.envRef_ = other.pinsRef_ = -1;
}

ScriptScope& ScriptScope::operator=(ScriptScope&& other) noexcept {
  if (this == &other) return *this;
  // The old references must go back to the old host before both are overwritten.
  Close();
  host_ = std::move(other.host_);
  name_ = std::move(other.name_);
  envRef_ = other.envRef_;
  pinsRef_ = other.pinsRef_;
  other.envRef_ = other.pinsRef_ = -1;
  return *this;
}

ScriptScope::~ScriptScope() {
  Close();
}

void ScriptScope::Pin(const value::Value& value) {
  auto host = host_.lock();
  if (!host || !isOpen() || value.isAbsent()) return;
  auto pin = [&](lua_State* L) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, pinsRef_);
    lua::Push(*host, L, value);
    // Appends: with two values pinned, the raw length is 2 and the new one lands at 3.
    lua_rawseti(L, -2, static_cast<lua_Integer>(lua_rawlen(L, -2)) + 1);
  };
  host->Run(pin);
}

value::Value ScriptScope::Global(std::string_view name) const {
  auto host = host_.lock();
  if (!host || !isOpen()) return value::Value();
  value::Value result;
  auto read = [&](lua_State* L) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, envRef_);
    lua_pushlstring(L, name.data(), name.size());
    // A raw read skips metatables, so only the scope's own entries answer.
    lua_rawget(L, -2);
    result = lua::ToValue(*host, L, -1);
  };
  host->Run(read);
  return result;
}

void ScriptScope::Close() {
  if (!isOpen()) return;
  if (auto host = host_.lock()) {
    auto release = [this](lua_State* L) {
      luaL_unref(L, LUA_REGISTRYINDEX, envRef_);
      luaL_unref(L, LUA_REGISTRYINDEX, pinsRef_);
    };
    host->Run(release);
  }
  envRef_ = pinsRef_ = -1;
}

}  // namespace glimmora::script
