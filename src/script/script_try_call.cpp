// ScriptHost::TryCall and ScriptHost::TryInvoke: calls whose failure is answered, not logged.
//
// A script callee is called protected inside the host's own protected job, with no message handler,
// so the error value comes back as the script raised it (what pcall answers); the job itself failing
// (a collected script value, a result that cannot cross) is answered the same way. The runtime's own
// functions and objects are called directly and what they throw is answered.
#include <lauxlib.h>

#include <exception>
#include <string>
#include <utility>

#include "core/object_model.h"
#include "script/lua/bridge.h"
#include "script/lua/host_state.h"
#include "script/script_host.h"
#include "script/script_table.h"
#include "value/function.h"

namespace glimmora::script {
namespace {

ScriptFailure Failed(FailureKind kind, std::string message) {
  return ScriptFailure{kind, std::move(message)};
}

// The error value at the top as tostring gives it.
std::string ErrorText(lua_State* L) {
  size_t n = 0;
  const char* text = luaL_tolstring(L, -1, &n);
  return text ? std::string(text, n) : std::string("script error (no message)");
}

bool Callable(lua_State* L, int index) {
  if (lua_type(L, index) == LUA_TFUNCTION) return true;
  if (luaL_getmetafield(L, index, "__call") == LUA_TNIL) return false;
  lua_pop(L, 1);
  return true;
}

// Calls the crossed script value `id` (its operation `name` when given, the value itself otherwise).
ScriptResult TryCrossed(lua::HostState& host, int id, const std::string_view* name, value::Args args) {
  ScriptResult out;
  value::Results results;
  auto call = [&](lua_State* L) {
    luaL_checkstack(L, static_cast<int>(args.size()) + 4, "too many arguments");
    lua::PushCrossing(host, L, id);
    if (name) {
      lua_pushlstring(L, name->data(), name->size());
      lua_gettable(L, 1);
      if (!Callable(L, -1)) {
        out.failure = Failed(FailureKind::NoOperation, "no operation " + std::string(*name));
        return;
      }
      lua_insert(L, 1);  // the operation below its receiver
    } else if (!Callable(L, 1)) {
      out.failure = Failed(FailureKind::NoOperation, std::string("attempt to call a ") + luaL_typename(L, 1));
      return;
    }
    for (const value::Value& arg : args) lua::Push(host, L, arg);
    const int status = lua_pcall(L, lua_gettop(L) - 1, LUA_MULTRET, 0);
    if (status != LUA_OK) {
      if (status == LUA_ERRMEM) host.MarkOutOfMemory();
      const FailureKind kind = host.exhausted() ? FailureKind::PastBudget : FailureKind::Raised;
      out.failure = Failed(kind, ErrorText(L));
      return;
    }
    for (int i = 1, top = lua_gettop(L); i <= top; ++i) results.push(lua::ToValue(host, L, i));
  };
  const CallKind kind = name ? lua::KindOfOperation(*name) : CallKind::Host;
  if (std::optional<std::string> error = host.Protected(lua::Job::Of(call, "a script function", kind))) {
    out.failure = Failed(host.exhausted() ? FailureKind::PastBudget : FailureKind::Raised, std::move(*error));
    return out;
  }
  if (out.ok()) out.results = results.take();
  return out;
}

template <class F>
ScriptResult TryRuntime(F&& call) {
  ScriptResult out;
  value::Results results;
  try {
    call(results);
    out.results = results.take();
  } catch (const std::exception& error) {
    out.failure = Failed(FailureKind::Runtime, error.what());
  }
  return out;
}

const ScriptTable* AsScriptTable(const value::Value& value) {
  return dynamic_cast<const ScriptTable*>(value.tablePointer());
}

}  // namespace

ScriptResult ScriptHost::TryCall(const value::Value& object, std::string_view name, value::Args args) {
  if (const ScriptTable* table = AsScriptTable(object))
    return TryCrossed(*state_, table->crossingId(), &name, args);
  if (object.isHandle()) {
    const value::Value operation =
        state_->handleOperations ? state_->handleOperations(object.asHandle(), name) : value::Value();
    if (operation.isAbsent())
      return {{},
              Failed(FailureKind::NoOperation,
                     core::GetTypeNameText(object) + " has no operation " + std::string(name))};
    value::Values call{object};
    call.insert(call.end(), args.begin(), args.end());
    return TryInvoke(operation, call);
  }
  const value::Table* table = object.tablePointer();
  if (!table || !table->get(name).isFunction())
    return {{}, Failed(FailureKind::NoOperation, "no operation " + std::string(name))};
  return TryRuntime([&](value::Results& results) { core::CallMethod(object, name, args, results); });
}

ScriptResult ScriptHost::TryInvoke(const value::Value& function, value::Args args) {
  if (function.isFunction())
    if (const int id = state_->CrossingIdOf(function.address()))
      return TryCrossed(*state_, id, nullptr, args);
  if (const ScriptTable* table = AsScriptTable(function))
    return TryCrossed(*state_, table->crossingId(), nullptr, args);
  if (!function.isFunction())
    return {{}, Failed(FailureKind::NoOperation, "attempt to call " + core::GetTypeNameText(function))};
  return TryRuntime([&](value::Results& results) { value::Call(function, args, results); });
}

}  // namespace glimmora::script
