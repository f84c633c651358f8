// Calls from the runtime into scripts: script functions and the operations of script tables, and
// the runtime's own objects, functions and engine handles as ScriptHost reaches them.
//
// The usual call (a crossed function, or an operation found on a script table through tables
// alone, with absent, boolean and number arguments) takes a fast path: the function is found with
// raw reads (what Lua's indexing does when every `__index` is a table), the arguments are pushed
// straight from their span and the function itself is called protected, with no C function between
// and no list built. Nothing on that path allocates in Lua or runs script code before the protected
// call, so nothing can fail outside it. Every other call takes the general path, run as a protected
// job, which gives the same answers and the same errors.
#include <lauxlib.h>

#include <string>

#include "core/object_model.h"
#include "script/core_services.h"
#include "script/lua/bridge.h"
#include "script/lua/fast_calls.h"
#include "script/script_table.h"

namespace glimmora::script::lua {
namespace {

// Lua's own bound on `__index` chains; a longer chain takes the general path, which reports it.
constexpr int kMaxIndexSteps = 2000;

const ScriptTable* AsScriptTable(const value::Value& value) {
  return dynamic_cast<const ScriptTable*>(value.tablePointer());
}

// Stack slots whose runtime value makes no crossing (so reading them allocates nothing in Lua).
bool ReadsFreely(lua_State* L, int index) {
  const int type = lua_type(L, index);
  return type != LUA_TTABLE && type != LUA_TFUNCTION;
}

// Pushes the operation `name` of the script table at the top; raises when there is none.
void PushMethod(lua_State* L, std::string_view name) {
  lua_pushlstring(L, name.data(), name.size());
  lua_gettable(L, -2);
  if (lua_type(L, -1) == LUA_TFUNCTION) return;
  if (luaL_getmetafield(L, -1, "__call") != LUA_TNIL) {
    lua_pop(L, 1);
    return;
  }
  luaL_error(L, "attempt to call a nil value (method '%s')", std::string(name).c_str());
}

void ResultsInto(HostState& host, lua_State* L, int first, value::Results& results) {
  const int top = lua_gettop(L);
  for (int i = first; i <= top; ++i) results.push(ToValue(host, L, i));
}

template <class F>
bool CallingCore(F&& call) {
  try {
    call();
    return true;
  } catch (const std::exception& e) {
    services::LogError(std::string("script error: ") + e.what());
    return false;
  }
}

}  // namespace

bool FollowIndexTables(lua_State* L, int object, int nameRef, int nameSlot, int indexNameRef) {
  lua_pushvalue(L, object);  // [.., absent, current]
  for (int step = 0; step < kMaxIndexSteps; ++step) {
    if (!lua_getmetatable(L, -1)) return false;
    lua_rawgeti(L, LUA_REGISTRYINDEX, indexNameRef);
    if (lua_rawget(L, -2) != LUA_TTABLE) return false;  // [.., absent, current, metatable, index]
    lua_replace(L, -3);
    lua_pop(L, 1);  // [.., absent, index]
    if (nameSlot)
      lua_pushvalue(L, nameSlot);
    else
      lua_rawgeti(L, LUA_REGISTRYINDEX, nameRef);
    if (lua_rawget(L, -2) != LUA_TNIL) {
      lua_replace(L, -3);
      lua_pop(L, 1);  // [.., found]
      return true;
    }
    lua_pop(L, 1);
  }
  return false;
}

int HostState::NameRef(std::string_view name) {
  if (auto found = nameRefs_.find(std::string(name)); found != nameRefs_.end()) return found->second;
  int ref = LUA_NOREF;
  auto make = [&](lua_State* L) {
    if (indexNameRef_ == LUA_NOREF) {
      lua_pushliteral(L, "__index");
      indexNameRef_ = luaL_ref(L, LUA_REGISTRYINDEX);
    }
    lua_pushlstring(L, name.data(), name.size());
    ref = luaL_ref(L, LUA_REGISTRYINDEX);
  };
  if (!Run(make) || ref == LUA_NOREF) return LUA_NOREF;
  nameRefs_.emplace(std::string(name), ref);
  return ref;
}

bool HostState::FailedCall(lua_State* L, int status, std::string_view what) {
  if (status == LUA_ERRMEM) overMemory_ = true;
  size_t n = 0;
  const char* text = lua_tolstring(L, -1, &n);
  std::string error = text ? std::string(text, n) : std::string("script error (no message)");
  if (status == LUA_ERRMEM && !what.empty()) error += " (while running " + std::string(what) + ")";
  services::LogError("script error: " + error);
  return false;
}

// Reads the results from `first` up; those that cross (tables, functions) are read in a protected
// call of their own (with the message handler at `handler`), since crossing allocates.
bool HostState::KeepResults(lua_State* L, int first, int handler, value::Results& results,
                            std::string_view what) {
  const int top = lua_gettop(L);
  if (top < first) return true;
  bool free = true;
  for (int i = first; i <= top && free; ++i) free = ReadsFreely(L, i);
  if (free) {
    for (int i = first; i <= top; ++i) results.push(ToValue(*this, L, i));
    return true;
  }
  if (!lua_checkstack(L, 2)) {
    services::LogError("script error: script stack overflow");
    return false;
  }
  lua_pushcfunction(L, [](lua_State* T) {
    auto* into = static_cast<value::Results*>(lua_touserdata(T, -1));
    lua_pop(T, 1);
    ResultsInto(HostOf(T), T, 1, *into);
    return 0;
  });
  lua_insert(L, first);
  lua_pushlightuserdata(L, &results);
  ++depth_;
  const int status = lua_pcall(L, top - first + 2, 0, handler);
  --depth_;
  if (status == LUA_OK) return true;
  results.clear();
  return FailedCall(L, status, what);
}

CallKind KindOfOperation(std::string_view name) {
  if (name == "Update") return CallKind::Update;
  if (name == "Initialize") return CallKind::Initialize;
  return CallKind::Host;
}

HostState::Fast HostState::EndAtFoot(int status, value::Results& results, std::string_view what) {
  lua_State* L = main_;
  const bool ok = status != LUA_OK ? FailedCall(L, status, what)
                                   : KeepResults(L, footHandler_ + 1, footHandler_, results, what);
  lua_settop(L, footHandler_);
  return ok ? Fast::Done : Fast::Failed;
}

HostState::Fast HostState::NotAtFoot() {
  lua_settop(main_, footHandler_);
  return Fast::NotFast;
}

bool HostState::BetweenCalls() const {
  // At the base level the main thread runs no function: a stack index there is a foot slot.
  lua_Debug level;
  return depth_ == 0 && current() == main_ && footHandler_ != 0 && lua_gettop(main_) == footHandler_ &&
         lua_getstack(main_, 0, &level) == 0;
}

int HostState::TakeFootSlot(int ref, int type) {
  if (freeFootSlots_.empty() || ref == LUA_NOREF || !BetweenCalls()) return 0;
  EmptyGivenBackSlots();
  const int slot = freeFootSlots_.back();
  // Neither the read nor the copy allocates or runs a script.
  if (lua_rawgeti(main_, LUA_REGISTRYINDEX, ref) != type) {
    lua_settop(main_, footHandler_);
    return 0;
  }
  lua_copy(main_, -1, slot);
  lua_settop(main_, footHandler_);
  freeFootSlots_.pop_back();
  return slot;
}

int HostState::NameSlot(int nameRef) {
  if (auto found = nameSlots_.find(nameRef); found != nameSlots_.end()) return found->second;
  // Names keep their slots, so they may take only a share of them: the rest stay for call sites.
  if (nameSlots_.size() >= kFootNameSlots) return 0;
  const int slot = TakeFootSlot(nameRef, LUA_TSTRING);
  if (slot) nameSlots_.emplace(nameRef, slot);
  return slot;
}

void HostState::GiveBackFootSlot(int slot) {
  if (slot == 0 || closing_) return;
  givenBackSlots_.push_back(slot);
  if (BetweenCalls()) EmptyGivenBackSlots();
}

void HostState::EmptyGivenBackSlots() {
  for (const int slot : givenBackSlots_) {
    lua_pushnil(main_);
    lua_copy(main_, -1, slot);
    lua_settop(main_, footHandler_);
    freeFootSlots_.push_back(slot);
  }
  givenBackSlots_.clear();
}

HostState::Fast HostState::TryFastCall(int id, int valueRef, int nameRef, value::Args args,
                                       value::Results& results, std::string_view what, CallKind kind) {
  lua_State* L = current();
  const int count = static_cast<int>(args.size());
  const int base = lua_gettop(L);
  const bool outermost = depth_ == 0;
  // An outermost call on the main thread finds the message handler at the foot of its stack, and
  // the room kept above it for the usual few arguments.
  const bool atFoot = outermost && L == main_ && base == footHandler_;
  if (!(atFoot && count + kCallSlots <= kFootRoom) && !lua_checkstack(L, count + kCallSlots))
    return Fast::NotFast;
  int handler = atFoot ? footHandler_ : 0;
  if (!handler) {
    lua_pushcfunction(L, &MessageHandler);
    handler = base + 1;
  }
  const int callee = handler > base ? base + 2 : base + 1;
  if (valueRef != LUA_NOREF) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, valueRef);
  } else {
    lua_rawgeti(L, LUA_REGISTRYINDEX, refs.crossingValues);
    lua_rawgeti(L, -1, id);
    lua_replace(L, -2);
  }
  // A method: [function, callee (the receiver)]; a function: [function].
  const bool method = nameRef != LUA_NOREF;
  const bool found =
      method ? FindFunctionRaw(L, callee, nameRef, indexNameRef_) : lua_type(L, callee) == LUA_TFUNCTION;
  if (!found) {
    lua_settop(L, base);
    return Fast::NotFast;
  }
  if (method) lua_rotate(L, callee, 1);
  for (const value::Value& arg : args)
    if (!PushPlain(L, arg)) {
      lua_settop(L, base);
      return Fast::NotFast;
    }
  if (outermost) BeginOutermost(kind);
  const bool wasInRuntime = watchdog_->SetInRuntime(false);
  ++depth_;
  const int status = lua_pcall(L, count + (method ? 1 : 0), LUA_MULTRET, handler);
  if (status == LUA_ERRMEM) overMemory_ = true;
  if (outermost) FinishOutermost(L, handler);
  --depth_;
  watchdog_->SetInRuntime(wasInRuntime);
  const int top = lua_gettop(L);
  const bool ok = status != LUA_OK ? FailedCall(L, status, what)
                  : top < callee   ? true
                                   : KeepResults(L, callee, handler, results, what);
  if (top != base || !ok) lua_settop(L, base);
  return ok ? Fast::Done : Fast::Failed;
}

int HostState::RefCrossing(int id) {
  int ref = LUA_NOREF;
  auto make = [&](lua_State* L) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, refs.crossingValues);
    lua_rawgeti(L, -1, id);
    if (!lua_isnil(L, -1)) ref = luaL_ref(L, LUA_REGISTRYINDEX);
  };
  return Run(make) ? ref : LUA_NOREF;
}

void HostState::Unref(int ref) {
  if (ref == LUA_NOREF) return;
  auto release = [ref](lua_State* L) { luaL_unref(L, LUA_REGISTRYINDEX, ref); };
  Run(release);
}

bool HostState::CallCrossed(int id, value::Args args, value::Results& results, int valueRef) {
  results.clear();
  const Fast fast = TryFastCall(id, valueRef, LUA_NOREF, args, results, "a script function", CallKind::Host);
  if (fast != Fast::NotFast) return fast == Fast::Done;
  auto call = [&](lua_State* L) {
    PushCrossing(*this, L, id);
    luaL_checkstack(L, static_cast<int>(args.size()) + 1, "too many arguments");
    for (const auto& a : args) Push(*this, L, a);
    lua_call(L, static_cast<int>(args.size()), LUA_MULTRET);
    ResultsInto(*this, L, 1, results);
  };
  if (Run(call, "a script function")) return true;
  results.clear();
  return false;
}

bool HostState::CallMethodOf(int id, std::string_view name, int nameRef, value::Args args,
                             value::Results& results, int valueRef) {
  return CallMethodOf(id, name, nameRef, KindOfOperation(name), args, results, valueRef);
}

bool HostState::CallMethodOf(int id, std::string_view name, int nameRef, CallKind kind, value::Args args,
                             value::Results& results, int valueRef) {
  results.clear();
  if (nameRef == LUA_NOREF) nameRef = NameRef(name);
  if (nameRef != LUA_NOREF) {
    const Fast fast = TryFastCall(id, valueRef, nameRef, args, results, name, kind);
    if (fast != Fast::NotFast) return fast == Fast::Done;
  }
  auto call = [&](lua_State* L) {
    PushCrossing(*this, L, id);
    PushMethod(L, name);
    lua_insert(L, 1);
    luaL_checkstack(L, static_cast<int>(args.size()) + 1, "too many arguments");
    for (const auto& a : args) Push(*this, L, a);
    lua_call(L, static_cast<int>(args.size()) + 1, LUA_MULTRET);
    ResultsInto(*this, L, 1, results);
  };
  if (Run(call, name, kind)) return true;
  results.clear();
  return false;
}

bool HostState::CallOperation(const value::Value& object, std::string_view name, int nameRef,
                              value::Args args, value::Results& results) {
  if (const ScriptTable* table = AsScriptTable(object))
    return CallMethodOf(table->crossingId(), name, nameRef, args, results);
  results.clear();
  if (object.isHandle()) {
    value::Value operation = handleOperations ? handleOperations(object.asHandle(), name) : value::Value();
    if (operation.isAbsent()) {
      services::LogError("script error: " + core::GetTypeNameText(object) + " has no operation " +
                         std::string(name));
      return false;
    }
    value::Values call{object};
    call.insert(call.end(), args.begin(), args.end());
    return InvokeValue(operation, call, results);
  }
  return CallingCore(
      [&] { results.assign(core::CallMethod(object, name, value::Values(args.begin(), args.end()))); });
}

bool HostState::InvokeValue(const value::Value& function, value::Args args, value::Results& results) {
  if (function.isFunction())
    if (int id = CrossingIdOf(function.address())) return CallCrossed(id, args, results);
  results.clear();
  return CallingCore([&] { value::Call(function, args, results); });
}

}  // namespace glimmora::script::lua
