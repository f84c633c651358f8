// Proxies: how runtime tables, functions and engine handles show in scripts. One proxy per object
// (kept in a weak-valued table by address), holding the object for as long as it lives; metatables
// are locked.
#include <lauxlib.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "core/object_model.h"
#include "script/core_services.h"
#include "script/lua/bridge.h"
#include "value/function.h"
#include "value/shared_text.h"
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

// The userdata of a runtime table's proxy holds its ValueBox and, after it, what its reads of kept
// operations found of the object's own fields (operation_cache.h), one absence per way.
using Absences = std::array<OperationCache::Absence, OperationCache::kWays>;
constexpr size_t kAbsencesAt =
    (sizeof(ValueBox) + alignof(Absences) - 1) / alignof(Absences) * alignof(Absences);

Absences& AbsencesOf(ValueBox* box) {
  return *std::launder(reinterpret_cast<Absences*>(reinterpret_cast<unsigned char*>(box) + kAbsencesAt));
}

void NewTableProxy(HostState& host, lua_State* L, const value::Value& value) {
  void* memory = lua_newuserdatauv(L, kAbsencesAt + sizeof(Absences), 0);
  new (memory) ValueBox{value};
  new (static_cast<unsigned char*>(memory) + kAbsencesAt) Absences{};
  lua_rawgeti(L, LUA_REGISTRYINDEX, host.refs.tableMeta);
  lua_setmetatable(L, -2);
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

// An argument made in place over a cell that holds nothing to release (an absent value or an
// integer), with the usual integer read there directly. Answers false for an integer, which holds
// nothing either.
inline bool PutArgument(HostState& host, lua_State* L, int index, value::Value* cell) {
  if (lua_isinteger(L, index)) {
    new (cell) value::Value(value::Value::integer(lua_tointeger(L, index)));
    return false;
  }
  new (cell) value::Value(ToValue(host, L, index));
  return true;
}

// The arguments of a call from a script, in the host's list for this nesting depth: no list is
// built per call, and the list holds only absent values and integers once the call ends (so it holds
// nothing past the call; it keeps its length, so that the next call with as many arguments writes
// them in place).
class ArgumentList {
 public:
  ArgumentList(HostState& host, lua_State* L, int first) : lease_{host, host.TakeArgumentList()} {
    lease_.holding = true;
    const int top = lua_gettop(L);
    lease_.Size(top >= first ? static_cast<size_t>(top - first + 1) : 0);
    for (int i = first; i <= top; ++i) lease_.list[static_cast<size_t>(i - first)] = ToValue(host, L, i);
  }
  // The receiver given, the others from the stack. The receiver is held by its proxy on the stack
  // for the length of the call, so the list borrows it: its bytes are put in place (over an absent
  // value, which holds nothing to release), no reference is taken or given back, and whoever keeps a
  // copy takes its own.
  // (`top` is the stack's top, known to the caller.)
  [[gnu::always_inline]] ArgumentList(HostState& host, lua_State* L, const value::Value& receiver, int first,
                                      int top)
      : lease_{host, host.TakeArgumentList()} {
    lease_.Size(1 + (top >= first ? static_cast<size_t>(top - first + 1) : 0));
    value::Value* cells = lease_.list.data();
    std::memcpy(static_cast<void*>(cells), static_cast<const void*>(&receiver), sizeof(value::Value));
    lease_.borrowed = true;
    for (int i = first; i <= top; ++i)
      if (PutArgument(host, L, i, &cells[i - first + 1])) lease_.holding = true;
  }
  ArgumentList(const ArgumentList&) = delete;
  ArgumentList& operator=(const ArgumentList&) = delete;

  const value::Values& values() const { return lease_.list; }

 private:
  // Gives the list back however the call ends (a script error unwinds through here too).
  struct Lease {
    HostState& host;
    value::Values& list;
    bool borrowed = false;
    bool holding = false;  // whether a value put in the list may hold a reference (integers hold none)
    void Size(size_t count) {
      if (list.size() != count) list.resize(count);
    }
    ~Lease() {
      value::Value* cells = list.data();
      const size_t count = list.size();
      size_t i = 0;
      if (borrowed && count != 0) {
        new (cells) value::Value();  // forgets the borrowed bytes
        i = 1;
      }
      if (holding)
        for (; i < count; ++i) cells[i] = value::Value();
      host.GiveBackArgumentList();
    }
  };
  Lease lease_;
};

// A C function has LUA_MINSTACK free slots above its arguments (Lua keeps them for its frame): a few
// results, and the few slots Push takes for a moment (five at most), fit there unchecked.
constexpr size_t kUncheckedResults = 4;
static_assert(kUncheckedResults + 5 < LUA_MINSTACK, "the unchecked results fit the frame's free slots");

[[gnu::noinline]] int PushEach(HostState& host, lua_State* L, const value::Values& results) {
  if (results.size() > kUncheckedResults)
    luaL_checkstack(L, static_cast<int>(results.size()), "too many results");
  for (const auto& r : results) Push(host, L, r);
  return static_cast<int>(results.size());
}

[[gnu::noinline]] int PushEach(HostState& host, lua_State* L, const value::Results& results) {
  if (results.size() > kUncheckedResults)
    luaL_checkstack(L, static_cast<int>(results.size()), "too many results");
  for (size_t i = 0; i < results.size(); ++i) Push(host, L, results[i]);
  return static_cast<int>(results.size());
}

// Most operations a script calls answer nothing: that answer takes no call.
inline int PushResults(HostState& host, lua_State* L, const value::Values& results) {
  return results.empty() ? 0 : PushEach(host, L, results);
}

inline int PushResults(HostState& host, lua_State* L, const value::Results& results) {
  return results.empty() ? 0 : PushEach(host, L, results);
}

int DestroyProxy(lua_State* L) {
  HostState& host = HostOf(L);
  --host.liveProxies;
  if (lua_touserdata(L, 1) == host.lastIndexed) host.lastIndexed = nullptr;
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

// The usual read of an operation, `object:Operation(...)`: the operation kept for the name's string
// and the object's class, the object having no own field of that name. When the proxy remembers
// that absence and the object's shape is the same, the read asks nothing of the object; else it runs
// nothing of the runtime's but the own-field read, so it needs no guard. 0 when the read takes the
// full path.
int KnownOperation(HostState& host, lua_State* L, ValueBox* box, const void* name) {
  const value::Table& table = *box->value.tablePointer();
  const value::ClassPtr& cls = table.classLink();
  if (!cls) return 0;
  const std::size_t slot = OperationCache::SlotOf(cls.get(), name);
  OperationCache::Absence& absence = AbsencesOf(box)[OperationCache::WayOf(slot)];
  const OperationCache::Entry* kept = host.operations.Candidate(slot, cls, name);
  if (!kept) return 0;
  if (!OperationCache::HoldsAbsent(*kept, absence, table.shapeChanges())) {
    if (!OperationCache::Holds(*kept, cls)) return 0;
    size_t n = 0;
    const char* text = lua_tolstring(L, 2, &n);  // the entry's string
    try {
      HostState::OnThread running(host, L);
      bool lasting = false;
      if (!table.rawget(std::string_view(text, n), kept->hash, lasting).isAbsent()) return 0;
      absence =
          lasting ? OperationCache::Absence{kept->fill, table.shapeChanges()} : OperationCache::Absence{};
    } catch (const std::exception&) {
      return 0;  // the full path reads the field again and reports
    }
  }
  // The entry's bound function, kept beside its slot by the fill that made it (KeepOperation): gone
  // only when collected, which the full path mends.
  if (lua_rawgeti(L, lua_upvalueindex(3), static_cast<lua_Integer>(slot) + 1) == LUA_TFUNCTION) return 1;
  lua_pop(L, 1);
  return 0;
}

// After the full path pushed the bound function of an operation found `depth` records up the chain
// from `cls` (the function at the top): keeps it for the name at 2. The slot's old entry goes first,
// so that whatever fails on the way leaves no entry beside another's function or name.
void KeepOperation(HostState& host, lua_State* L, const value::ClassPtr& cls, std::size_t hash,
                   std::size_t depth, const value::FunctionObject* operation) {
  if (depth == 0 || depth > OperationCache::kDeepest) return;
  const void* name = lua_topointer(L, 2);
  const std::size_t slot = OperationCache::SlotOf(cls.get(), name);
  host.operations.Forget(slot);
  lua_pushvalue(L, -1);
  lua_rawseti(L, lua_upvalueindex(3), static_cast<lua_Integer>(slot) + 1);
  lua_pushvalue(L, 2);
  lua_rawseti(L, lua_upvalueindex(2), static_cast<lua_Integer>(slot) + 1);
  host.operations.Keep(cls, name, hash, depth, operation);
}

// The usual read of a field, `object.field`: the object's own field of a name read before, when it
// is a number, a boolean or a text. As KnownOperation, it runs nothing of the runtime's but the
// own-field read; 0 when the read takes the full path (which answers every other case).
[[gnu::always_inline]] inline int KnownField(HostState& host, lua_State* L, const value::Table& table,
                                             const void* name) {
  const std::size_t* hash = host.fieldNames.Find(name);
  if (!hash) return 0;
  size_t n = 0;
  const char* text = lua_tolstring(L, 2, &n);  // the entry's string
  value::Value own;
  try {
    HostState::OnThread running(host, L);
    own = table.rawget(std::string_view(text, n), *hash);
  } catch (const std::exception&) {
    return 0;
  }
  if (own.isAbsent()) return 0;  // the class chain's, or nothing: the full path says which
  if (PushPlain(L, own)) return 1;
  if (const std::string* ownText = own.asString()) {
    lua_pushlstring(L, ownText->data(), ownText->size());
    return 1;
  }
  return 0;
}

// The usual read of a kept operation, taking nothing but the lookups of the cache: the proxy
// remembers that its object has no own field of the name, for the entry at the slot, and the
// object's shape and its chain's change counts are the same. The entry's bound function is then at
// the slot (KeepOperation), unless it was collected. `kept` tells whether the cache has an entry for
// the name and the object's class at all.
inline bool AbsenceHolds(HostState& host, ValueBox* box, const void* name, std::size_t& slot, bool& kept) {
  const value::Table& table = *box->value.tablePointer();
  const value::Table* cls = table.classLink().get();
  if (!cls) return false;
  slot = OperationCache::SlotOf(cls, name);
  const OperationCache::Entry* entry = host.operations.Candidate(slot, cls, name);
  kept = entry != nullptr;
  return kept && OperationCache::HoldsAbsent(*entry, AbsencesOf(box)[OperationCache::WayOf(slot)],
                                             table.shapeChanges());
}

int IndexAfterMiss(lua_State* L, HostState& host, ValueBox* box, const void* name, bool kept);
int IndexFully(lua_State* L, ValueBox* box);

// A field read by name: an operation the object's class holds crosses as the class's bound C
// function (one per operation, called directly; the class's operations read lately are kept by
// class and name); everything else as Push gives it. Upvalues: the table of bound operations, the
// anchors of the names the kept operations are known by, and the kept operations' bound functions.
// The usual read of an operation answers here; every other read is IndexAfterMiss's.
int TableIndex(lua_State* L) {
  HostState& host = HostOf(L);
  auto* box = static_cast<ValueBox*>(lua_touserdata(L, 1));
  host.lastIndexed = box;
  // The key's identity: a string's object for a string, null for a number or a boolean; only the
  // strings the kept entries hold are at the places they know (scripts make no light userdata).
  const void* name = lua_topointer(L, 2);
  std::size_t slot = 0;
  bool kept = false;
  if (name && AbsenceHolds(host, box, name, slot, kept)) {
    if (lua_rawgeti(L, lua_upvalueindex(3), static_cast<lua_Integer>(slot) + 1) == LUA_TFUNCTION) return 1;
    lua_pop(L, 1);
  }
  if (name && !kept)  // no operation of that name was read lately from the object's class
    if (const int pushed = KnownField(host, L, *box->value.tablePointer(), name)) return pushed;
  return IndexAfterMiss(L, host, box, name, kept);
}

// `kept`: whether the operation cache has an entry for the name and the object's class (without one,
// TableIndex has tried the kept field already).
[[gnu::noinline]] int IndexAfterMiss(lua_State* L, HostState& host, ValueBox* box, const void* name,
                                     bool kept) {
  if (name && kept) {
    if (const int pushed = KnownOperation(host, L, box, name)) return pushed;
    if (const int pushed = KnownField(host, L, *box->value.tablePointer(), name)) return pushed;
  }
  return IndexFully(L, box);
}

// Every read the kept operations and fields do not answer: the object's own field, else its class
// chain's, kept for the next reads.
[[gnu::noinline]] int IndexFully(lua_State* L, ValueBox* box) {
  return Guarded(L, [L, box](HostState& host) {
    const value::Table& table = *box->value.tablePointer();
    if (lua_type(L, 2) != LUA_TSTRING) {
      Push(host, L, table.get(ToValue(host, L, 2)));
      return 1;
    }
    size_t n = 0;
    const char* text = lua_tolstring(L, 2, &n);
    const std::string_view name(text, n);
    const std::size_t hash = value::TextHash(name);
    const value::Value own = table.rawget(name, hash);
    const value::ClassPtr& cls = table.classLink();
    if (!own.isAbsent() || !cls) {
      if (!own.isAbsent()) {
        const std::size_t slot = host.fieldNames.Keep(lua_topointer(L, 2), hash);
        lua_pushvalue(L, 2);
        lua_rawseti(L, lua_upvalueindex(2), static_cast<lua_Integer>(OperationCache::kEntries + slot) + 1);
      }
      Push(host, L, own);
      return 1;
    }
    std::size_t depth = 0;
    value::Value found;
    for (const value::Table* level = cls.get(); level && found.isAbsent(); level = level->classLink().get()) {
      ++depth;
      found = level->rawget(name, hash);
    }
    if (!found.isFunction()) {
      Push(host, L, found);
      return 1;
    }
    PushBoundOperation(host, L, found, lua_upvalueindex(1));
    KeepOperation(host, L, cls, hash, depth, found.functionPointer());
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

int CallWith(HostState& host, lua_State* L, const value::FunctionObject& function, const ArgumentList& args);

// A function with a direct body takes its arguments as a span and answers into a buffer; one with a
// list body gets the depth's list.
int CallFunction(HostState& host, lua_State* L, const value::FunctionObject& function, int first) {
  ArgumentList args(host, L, first);
  return CallWith(host, L, function, args);
}

int CallWith(HostState& host, lua_State* L, const value::FunctionObject& function, const ArgumentList& args) {
  if (!function.direct) return PushResults(host, L, function.body(args.values()));
  value::Results results;
  function.direct(value::Args(args.values()), results);
  return PushResults(host, L, results);
}

// The proxy at 1 holds the function for the length of the call.
int FunctionCall(lua_State* L) {
  return Guarded(
      L, [L](HostState& host) { return CallFunction(host, L, *BoxAt(L, 1).value.functionPointer(), 2); });
}

// The arguments of a bound operation's call, in place for the usual few (no list is taken).
class InlineArguments {
 public:
  static constexpr int kMost = 8;
  InlineArguments() = default;
  InlineArguments(const InlineArguments&) = delete;
  InlineArguments& operator=(const InlineArguments&) = delete;
  ~InlineArguments() {
    if (!holding_) return;
    for (int i = borrowed_; i < count_; ++i)
      std::launder(reinterpret_cast<value::Value*>(&slots_[i]))->~Value();
  }
  // The argument at the index of the stack, made in place.
  void Put(HostState& host, lua_State* L, int index) {
    if (PutArgument(host, L, index, std::launder(reinterpret_cast<value::Value*>(&slots_[count_]))))
      holding_ = true;
    ++count_;
  }
  // The first argument as the bytes of a value that outlives the call (a receiver its proxy holds on
  // the stack): no reference is taken or given back, and whoever keeps a copy takes its own.
  void Borrow(const value::Value& value) {
    std::memcpy(&slots_[count_++], static_cast<const void*>(&value), sizeof(value::Value));
    borrowed_ = 1;
  }
  value::Args span() const {
    return value::Args(std::launder(reinterpret_cast<const value::Value*>(&slots_[0])),
                       static_cast<size_t>(count_));
  }

 private:
  struct alignas(value::Value) Slot {
    unsigned char bytes[sizeof(value::Value)];
  };
  Slot slots_[kMost];
  int count_ = 0;
  int borrowed_ = 0;
  bool holding_ = false;  // whether an argument made here may hold a reference (integers hold none)
};

// A class's operation bound as a C function: its box (the upvalue) holds the operation, and the
// called closure stays on the stack for the length of the call. The usual receiver is the object just
// indexed for the operation (`object:Operation(...)`), known without asking for its metatable. The
// C function is chosen by the operation's body when it is bound, so a call asks nothing of it:
// BoundDirectCall for a direct body (a few arguments in place), BoundListCall for a list body.
const value::FunctionObject& BoundFunction(lua_State* L) {
  return *static_cast<const ValueBox*>(lua_touserdata(L, lua_upvalueindex(1)))->value.functionPointer();
}

// The receiver at 1 when it is the object just indexed; null otherwise.
const value::Value* KnownReceiver(const HostState& host, lua_State* L, int top) {
  const void* receiver = top >= 1 ? lua_touserdata(L, 1) : nullptr;
  return receiver && receiver == host.lastIndexed ? &static_cast<const ValueBox*>(receiver)->value : nullptr;
}

// A direct operation's call with more arguments than are taken in place.
[[gnu::noinline]] int CallWithMany(HostState& host, lua_State* L, const value::FunctionObject& function,
                                   const value::Value* known, int top) {
  if (!known) return CallFunction(host, L, function, 1);
  ArgumentList list(host, L, *known, 2, top);
  return CallWith(host, L, function, list);
}

// The bodies of the two C functions, made part of their guard's own frame (no call of their own): a
// call of a bound operation from a script is the most frequent crossing there is.
[[gnu::always_inline]] inline int ListCallBody(HostState& host, lua_State* L) {
  const value::FunctionObject& function = BoundFunction(L);
  const int top = lua_gettop(L);
  const value::Value* known = KnownReceiver(host, L, top);
  if (!known) return CallFunction(host, L, function, 1);
  ArgumentList list(host, L, *known, 2, top);
  return PushResults(host, L, function.body(list.values()));
}

[[gnu::always_inline]] inline int DirectCallBody(HostState& host, lua_State* L) {
  const value::FunctionObject& function = BoundFunction(L);
  const int top = lua_gettop(L);
  const value::Value* known = KnownReceiver(host, L, top);
  if (top > InlineArguments::kMost) return CallWithMany(host, L, function, known, top);
  InlineArguments args;
  if (known) args.Borrow(*known);
  for (int i = known ? 2 : 1; i <= top; ++i) args.Put(host, L, i);
  value::Results results;
  function.direct(args.span(), results);
  return PushResults(host, L, results);
}

int BoundListCall(lua_State* L) {
  return Guarded(L, [L](HostState& host) { return ListCallBody(host, L); });
}

int BoundDirectCall(lua_State* L) {
  return Guarded(L, [L](HostState& host) { return DirectCallBody(host, L); });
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
        if (operation.isFunction())
          PushBoundOperation(host, L, operation);
        else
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

// The bound function of each operation sits at a number of its own in the weak table (a read of
// its list part); the number is found through a small cache of the operations read last.
bool PushKnownBoundOperation(HostState& host, lua_State* L, const void* address, int table) {
  HostState::BoundSlot& cached = host.BoundSlotOf(address);
  if (cached.operation == address) {
    if (lua_rawgeti(L, table, cached.number) == LUA_TFUNCTION) return true;
    lua_pop(L, 1);
  }
  if (lua_rawgetp(L, table, address) != LUA_TFUNCTION) {
    lua_pop(L, 1);
    return false;
  }
  lua_pushvalue(L, -1);
  cached = {address, host.NewBoundNumber()};
  lua_rawseti(L, table, cached.number);
  return true;
}

void PushBoundOperation(HostState& host, lua_State* L, const value::Value& operation, int table) {
  const void* address = operation.address();
  if (PushKnownBoundOperation(host, L, address, table)) return;
  NewBox<ValueBox>(L, host.refs.boundMeta, operation);
  ++host.liveProxies;
  lua_pushcclosure(L, operation.functionPointer()->direct ? &BoundDirectCall : &BoundListCall, 1);
  lua_pushvalue(L, -1);
  lua_rawsetp(L, table, address);
  lua_pushvalue(L, -1);
  HostState::BoundSlot& cached = host.BoundSlotOf(address);
  cached = {address, host.NewBoundNumber()};
  lua_rawseti(L, table, cached.number);
}

void PushBoundOperation(HostState& host, lua_State* L, const value::Value& operation) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, host.refs.boundOperations);
  PushBoundOperation(host, L, operation, lua_gettop(L));
  lua_remove(L, -2);
}

bool PushKnownBoundOperation(HostState& host, lua_State* L, const void* address) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, host.refs.boundOperations);
  const bool known = PushKnownBoundOperation(host, L, address, lua_gettop(L));
  lua_remove(L, known ? -2 : -1);
  return known;
}

value::Value FromBoundOperation(lua_State* L, int index) {
  const lua_CFunction call = lua_tocfunction(L, index);
  if (call != &BoundDirectCall && call != &BoundListCall) return value::Value();
  lua_getupvalue(L, index, 1);
  value::Value operation = static_cast<const ValueBox*>(lua_touserdata(L, -1))->value;
  lua_pop(L, 1);
  return operation;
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

value::Values& HostState::NewArgumentList() {
  argumentLists_.push_back(std::make_unique<value::Values>());
  return *argumentLists_[argumentDepth_++];
}

void PushProxy(HostState& host, lua_State* L, const value::Value& value, const void* address) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, host.refs.proxies);
  if (lua_rawgetp(L, -1, address) != LUA_TNIL) {
    lua_remove(L, -2);
    return;
  }
  lua_pop(L, 1);
  const int meta = MetaRefFor(host, value.kind());
  if (meta == host.refs.tableMeta)
    NewTableProxy(host, L, value);
  else
    NewBox<ValueBox>(L, meta, value);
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
  const luaL_Reg bound[] = {{"__gc", &DestroyProxy}, {nullptr, nullptr}};
  host.refs.boundMeta = NewLockedMetatable(L, bound);
  host.tableMetaId = MakeMetatable(L, tables, host.refs.tableMeta);
  // Reading a field finds the bound operations in their table without a registry read, keeps the
  // names of the operations read lately in a table of its own, and the bound functions of those
  // operations by slot in a third, weak-valued one whose numbers all sit in its list part (nothing
  // else is put there, so it is never rebuilt and a read of a slot is a read of a cell).
  lua_rawgeti(L, LUA_REGISTRYINDEX, host.refs.tableMeta);
  lua_rawgeti(L, LUA_REGISTRYINDEX, host.refs.boundOperations);
  lua_createtable(L, static_cast<int>(OperationCache::kEntries + NameHashes::kEntries), 0);
  lua_createtable(L, static_cast<int>(OperationCache::kEntries), 0);
  lua_createtable(L, 0, 1);
  lua_pushliteral(L, "v");
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  lua_pushcclosure(L, &TableIndex, 3);
  lua_setfield(L, -2, "__index");
  lua_pop(L, 1);
  host.functionMetaId = MakeMetatable(L, functions, host.refs.functionMeta);
  host.handleMetaId = MakeMetatable(L, handles, host.refs.handleMeta);
  host.refs.entriesMeta = NewLockedMetatable(L, entries);
}

}  // namespace glimmora::script::lua
