// Crossings: script tables and functions handed to the runtime.
//
// Each script value that crosses gets one wrapper (a ScriptTable or a core function) for as long as it
// lives, so handing it over twice gives the runtime the same value, and handing the wrapper back gives
// the script its own value. The Lua side keeps:
//   owners  (weak keys)   script value -> owner box, which holds the wrapper's Lua-side share;
//   values  (weak values) crossing id -> script value, through which the wrapper reaches it;
//   pins    (strong)      crossing id -> script value, while the runtime may hold the wrapper strongly.
// A value is pinned when it crosses. A sweep (a collection, or many new pins) unpins every value whose
// wrapper only the owner box still holds: the runtime holds it weakly or not at all, so the script's
// own references decide. Once the script lets go, the collector clears the owner entry, the owner box
// drops its share and the runtime's weak holds expire.
#include <lauxlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "script/core_services.h"
#include "script/lua/bridge.h"
#include "script/script_table.h"
#include "value/function.h"

namespace glimmora::script::lua {
namespace {

struct OwnerBox {
  std::shared_ptr<const void> wrapper;
  int id;
};

// Lives inside a function wrapper's body: tells the host when the wrapper is gone.
struct CrossedFunction {
  std::weak_ptr<HostState> host;
  int id;
  const void* wrapper = nullptr;
  ~CrossedFunction() {
    if (auto state = host.lock()) state->Forget(id, wrapper);
  }
};

void SetSlot(lua_State* L, int tableRef, int id, int valueIndex) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, tableRef);
  if (valueIndex)
    lua_pushvalue(L, valueIndex);
  else
    lua_pushnil(L);
  lua_rawseti(L, -2, id);
  lua_pop(L, 1);
}

std::string FunctionName(lua_State* L, int index) {
  lua_Debug info;
  lua_pushvalue(L, index);
  if (!lua_getinfo(L, ">S", &info)) return "script function";
  return std::string("script function ") + info.short_src + ":" + std::to_string(info.linedefined);
}

int ReleaseOwner(lua_State* L) {
  return DestroyBox<OwnerBox>(L);
}

}  // namespace

void PushCrossing(HostState& host, lua_State* L, int id) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, host.refs.crossingValues);
  lua_rawgeti(L, -1, id);
  lua_remove(L, -2);
  if (lua_isnil(L, -1)) luaL_error(L, "a script value was used by the runtime after the script let it go");
}

template <class W, class Make>
std::shared_ptr<W> HostState::Cross(lua_State* L, int index, Make&& make) {
  index = lua_absindex(L, index);
  luaL_checkstack(L, 4, "crossing a script value");
  lua_rawgeti(L, LUA_REGISTRYINDEX, refs.crossingOwners);
  lua_pushvalue(L, index);
  if (lua_rawget(L, -2) == LUA_TUSERDATA) {
    const auto* owner = static_cast<const OwnerBox*>(lua_touserdata(L, -1));
    auto wrapper = std::static_pointer_cast<W>(std::const_pointer_cast<void>(owner->wrapper));
    const int id = owner->id;
    lua_pop(L, 2);
    Repin(L, id, index);
    return wrapper;
  }
  lua_pop(L, 1);
  const int id = ++nextCrossing_;
  auto [wrapper, key] = make(id);
  NewBox<OwnerBox>(L, refs.ownerMeta, std::static_pointer_cast<const void>(wrapper), id);
  lua_pushvalue(L, index);
  lua_pushvalue(L, -2);
  lua_rawset(L, -4);
  lua_pop(L, 2);
  crossings_[id] = Crossing{std::static_pointer_cast<const void>(wrapper), true};
  crossingIds_[key] = id;
  ++pinned_;
  SetSlot(L, refs.crossingValues, id, index);
  SetSlot(L, refs.crossingPins, id, index);
  MaybeSweep(L);
  return wrapper;
}

value::TablePtr HostState::CrossTable(lua_State* L, int index) {
  return Cross<ScriptTable>(L, index, [this](int id) {
    auto table = std::make_shared<ScriptTable>(weak_from_this(), id);
    return std::pair{table, static_cast<const void*>(static_cast<const value::Table*>(table.get()))};
  });
}

value::FunctionPtr HostState::CrossFunction(lua_State* L, int index) {
  const std::string name = FunctionName(L, index);
  auto made = Cross<const value::FunctionObject>(L, index, [this, &name](int id) {
    auto crossed = std::make_shared<CrossedFunction>(CrossedFunction{weak_from_this(), id});
    auto function = value::MakeDirectFunction(name, [crossed](value::Args args, value::Results& results) {
      auto state = crossed->host.lock();
      if (!state) {
        services::LogError("script error: a script function was called after its script host was closed");
        return;
      }
      state->CallCrossed(crossed->id, args, results);
    });
    crossed->wrapper = function.get();
    return std::pair{function, static_cast<const void*>(function.get())};
  });
  return made;
}

void HostState::Repin(lua_State* L, int id, int index) {
  auto it = crossings_.find(id);
  if (it == crossings_.end() || it->second.pinned) return;
  SetSlot(L, refs.crossingPins, id, index);
  it->second.pinned = true;
  ++pinned_;
  MaybeSweep(L);
}

bool HostState::PushCrossed(lua_State* L, const void* wrapper) {
  auto it = crossingIds_.find(wrapper);
  if (it == crossingIds_.end()) return false;
  lua_rawgeti(L, LUA_REGISTRYINDEX, refs.crossingValues);
  lua_rawgeti(L, -1, it->second);
  lua_remove(L, -2);
  return true;
}

void HostState::Forget(int id, const void* wrapper) {
  crossingIds_.erase(wrapper);
  auto it = crossings_.find(id);
  if (it == crossings_.end()) return;
  if (it->second.pinned) --pinned_;
  crossings_.erase(it);
}

void HostState::MaybeSweep(lua_State* L) {
  constexpr std::size_t kFewestBeforeSweep = 256;
  if (pinned_ >= std::max(kFewestBeforeSweep, 2 * pinnedAfterSweep_)) Sweep(L);
}

void HostState::Sweep(lua_State* L) {
  std::vector<int> unpin;
  for (auto& [id, crossing] : crossings_) {
    if (!crossing.pinned || crossing.wrapper.use_count() > 1) continue;
    crossing.pinned = false;
    --pinned_;
    unpin.push_back(id);
  }
  for (int id : unpin) SetSlot(L, refs.crossingPins, id, 0);
  pinnedAfterSweep_ = pinned_;
}

bool HostState::HasMethodOf(int id, std::string_view name) {
  bool has = false;
  auto test = [&](lua_State* L) {
    PushCrossing(*this, L, id);
    lua_pushlstring(L, name.data(), name.size());
    lua_gettable(L, -2);
    has = lua_type(L, -1) == LUA_TFUNCTION;
  };
  return Run(test) && has;
}

value::Value HostState::TableGet(int id, const value::Value& key) {
  value::Value result;
  auto get = [&](lua_State* L) {
    PushCrossing(*this, L, id);
    Push(*this, L, key);
    lua_gettable(L, -2);
    result = ToValue(*this, L, -1);
  };
  return Run(get) ? result : value::Value();
}

void HostState::TableSet(int id, const value::Value& key, const value::Value& value) {
  auto set = [&](lua_State* L) {
    PushCrossing(*this, L, id);
    Push(*this, L, key);
    Push(*this, L, value);
    lua_settable(L, -3);
  };
  Run(set);
}

std::int64_t HostState::TableLength(int id) {
  std::int64_t length = 0;
  auto measure = [&](lua_State* L) {
    PushCrossing(*this, L, id);
    length = static_cast<std::int64_t>(luaL_len(L, -1));
  };
  return Run(measure) ? length : 0;
}

std::vector<std::pair<value::Value, value::Value>> HostState::TableEntries(int id) {
  std::vector<std::pair<value::Value, value::Value>> entries;
  auto walk = [&](lua_State* L) {
    PushCrossing(*this, L, id);
    lua_pushnil(L);
    while (lua_next(L, 1)) {
      entries.emplace_back(ToValue(*this, L, -2), ToValue(*this, L, -1));
      lua_pop(L, 1);
    }
  };
  if (!Run(walk)) entries.clear();
  return entries;
}

void MakeCrossingMetatables(HostState& host, lua_State* L) {
  const luaL_Reg owners[] = {{"__gc", &ReleaseOwner}, {nullptr, nullptr}};
  host.refs.ownerMeta = NewLockedMetatable(L, owners);
}

}  // namespace glimmora::script::lua
