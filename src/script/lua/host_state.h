#pragma once
// The inside of a script host: the Lua state and everything the bridge keeps beside it. Wrappers the
// runtime holds (script functions, script tables, chunks, scopes) reach it through a weak pointer, so
// they outlive the host harmlessly: calling them then answers absent.
#include <lauxlib.h>
#include <lua.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "script/lua/name_hashes.h"
#include "script/lua/operation_cache.h"
#include "script/lua/watchdog.h"
#include "script/script_host.h"
#include "script/script_limits.h"
#include "value/call_results.h"
#include "value/function.h"
#include "value/value.h"

namespace glimmora::script::lua {

// A piece of work run inside a protected Lua call.
struct Job {
  void* self;
  void (*run)(void* self, lua_State* L);
  std::string_view what;           // what it runs, for errors that carry no place of their own
  CallKind kind = CallKind::Host;  // whose deadline it runs under when it is a call from the runtime
  template <class F>
  static Job Of(F& body, std::string_view what = {}, CallKind kind = CallKind::Host) {
    return {&body, [](void* s, lua_State* L) { (*static_cast<F*>(s))(L); }, what, kind};
  }
};

// The kind of call an operation the runtime calls by name is.
CallKind KindOfOperation(std::string_view name);

// A script table or function handed to the runtime: its wrapper and whether the Lua side pins it.
struct Crossing {
  std::weak_ptr<const void> wrapper;
  bool pinned = true;
};

struct ChunkData {
  std::weak_ptr<HostState> host;
  std::string name;
  std::string text;
  int ref = LUA_NOREF;  // the compiled function, until its first run
  ~ChunkData();
};

class HostState : public std::enable_shared_from_this<HostState> {
 public:
  explicit HostState(ScriptLimits limits);
  ~HostState();
  HostState(const HostState&) = delete;
  HostState& operator=(const HostState&) = delete;
  // Opens the sandbox; separate from construction so that it may hand out weak pointers.
  void Open();

  lua_State* main() const { return main_; }
  // The thread that runs script code now (a coroutine calling the runtime), else the main thread.
  lua_State* current() const { return current_ ? current_ : main_; }

  // Runs the job protected on the current thread. The first entry from the runtime starts a fresh
  // instruction budget and arms the watchdog with the deadline of the job's kind. Answers the error
  // text (message and traceback) when it failed.
  std::optional<std::string> Protected(const Job& job);
  // As Protected, and logs a failure as a script error.
  bool ProtectedOrLog(const Job& job);
  template <class F>
  bool Run(F&& body, std::string_view what = {}, CallKind kind = CallKind::Host) {
    return ProtectedOrLog(Job::Of(body, what, kind));
  }

  // Budget, deadline and memory.
  const ScriptLimits& limits() const { return limits_; }
  std::size_t memoryInUse() const { return memoryUsed_; }
  bool exhausted() const {
    return overBudget_ || overMemory_ ||
           (call_ != 0 && expiredCall_.load(std::memory_order_relaxed) == call_);
  }
  bool outOfMemory() const { return overMemory_; }
  void MarkOutOfMemory() { overMemory_ = true; }
  void CountInstructions(std::int64_t n);
  // Whether the last call from the runtime ended past its instruction or memory budget or its deadline.
  bool lastCallExhausted() const { return lastCallExhausted_; }
  // Near the memory cap (the stop hook asks): a collection, and the script stopped when it frees too
  // little.
  void CheckMemoryNearCap(lua_State* L);

  // Coroutines a script resumes (or closes) are tracked for as long as they run, so that a stop
  // reaches them: a stop set on the main thread alone would miss a loop inside a coroutine.
  class Resumed {
   public:
    Resumed(HostState& host, lua_State* co);
    ~Resumed();
    Resumed(const Resumed&) = delete;
    Resumed& operator=(const Resumed&) = delete;

   private:
    HostState& host_;
    bool tracked_;
  };

  // Finalisers of script tables (`__gc`) never run inside a collection, where no budget holds: the
  // collection queues them and they run after the call from the runtime that collected, under that
  // call's budget. None runs once the host is closing.
  void QueueFinaliser(lua_State* L, int object);
  bool closing() const { return closing_; }

  // Registry slots (Lua tables and metatables the bridge keeps).
  struct Refs {
    int proxies = LUA_NOREF;          // weak values: object address -> proxy
    int boundOperations = LUA_NOREF;  // weak values: operation address -> its bound C function
    int crossingOwners = LUA_NOREF;   // weak keys: script value -> owner box (holds the wrapper)
    int crossingValues = LUA_NOREF;   // weak values: crossing id -> script value
    int crossingPins = LUA_NOREF;     // crossing id -> script value, while pinned
    int loaded = LUA_NOREF;           // the shared module cache
    int globals = LUA_NOREF;
    int scopeMeta = LUA_NOREF;
    int tableMeta = LUA_NOREF, functionMeta = LUA_NOREF, handleMeta = LUA_NOREF, mathsMeta = LUA_NOREF;
    int ownerMeta = LUA_NOREF, entriesMeta = LUA_NOREF, boundMeta = LUA_NOREF;
    int finaliserGuards = LUA_NOREF;    // weak keys: script table -> its finaliser's guard
    int pendingFinalisers = LUA_NOREF;  // finaliser, table, finaliser, table, ... queued by collections
    int guardMeta = LUA_NOREF;
    int packageMeta = LUA_NOREF;        // the metatable of package tables (package.path)
    int load = LUA_NOREF;               // Lua's own load, under the sandbox's
    int stoppedCoroutines = LUA_NOREF;  // weak keys: coroutine a stop ended -> the stop's error
  };
  Refs refs;
  // Metatable identities, for telling the bridge's userdata apart quickly.
  const void* tableMetaId = nullptr;
  const void* functionMetaId = nullptr;
  const void* handleMetaId = nullptr;
  const void* mathsMetaId = nullptr;

  // Proxies.
  std::size_t liveProxies = 0;
  // The box of the object a script indexed last (cleared when that proxy is collected): the receiver
  // of the operation it read, in the usual `object:Operation(...)`.
  const void* lastIndexed = nullptr;
  // The operations scripts read lately, by class and name.
  OperationCache operations;
  // The hashes of the field names they read lately.
  NameHashes fieldNames;
  // Where the bound C function of an operation read lately sits in the table of bound operations.
  struct BoundSlot {
    const void* operation = nullptr;
    lua_Integer number = 0;
  };
  BoundSlot& BoundSlotOf(const void* operation) {
    return boundSlots_[(reinterpret_cast<std::uintptr_t>(operation) >> 4) % boundSlots_.size()];
  }
  // A number for a bound function (numbers cycle through a window, so the list stays short): no
  // cached place names it any more.
  lua_Integer NewBoundNumber() {
    nextBound_ = nextBound_ % kBoundNumbers + 1;
    for (BoundSlot& slot : boundSlots_)
      if (slot.number == nextBound_) slot = BoundSlot{};
    return nextBound_;
  }

  // Crossings (crossings.cpp).
  value::TablePtr CrossTable(lua_State* L, int index);
  value::FunctionPtr CrossFunction(lua_State* L, int index);
  // Pushes the script value behind a wrapper; false when the address is no crossing's.
  bool PushCrossed(lua_State* L, const void* wrapper);
  // The crossing id of a wrapper, or 0 when the address is no crossing's.
  int CrossingIdOf(const void* wrapper) const {
    auto it = crossingIds_.find(wrapper);
    return it == crossingIds_.end() ? 0 : it->second;
  }
  void Forget(int id, const void* wrapper);
  void Sweep(lua_State* L);
  std::size_t liveCrossings() const { return crossings_.size(); }
  // The operations behind the runtime's view of script values (run protected from C++); each
  // answers false when the call failed (logged). Results go into `results`, cleared first.
  // `valueRef`, when a caller keeps one, is a registry reference to the crossing's script value.
  bool CallCrossed(int id, value::Args args, value::Results& results, int valueRef = LUA_NOREF);
  // Calls the operation `name` of a script table, receiver first. `nameRef` is the name's
  // reference (NameRef), or LUA_NOREF to have it looked up.
  bool CallMethodOf(int id, std::string_view name, int nameRef, value::Args args, value::Results& results,
                    int valueRef = LUA_NOREF);
  // The same with the kind of call known (a call site keeps it).
  bool CallMethodOf(int id, std::string_view name, int nameRef, CallKind kind, value::Args args,
                    value::Results& results, int valueRef);
  // How a call tried on a fast path went: done, failed (logged), or not for that path.
  enum class Fast { Done, Failed, NotFast };

  // Foot slots: places at the bottom of the main thread's stack, below the message handler, where
  // call sites keep their script value and their operation's name (one slot per name, kept for the
  // host's life) while they live. A call site's usual call (CallFromFoot, fast_calls.h) reads them
  // where they lie: no registry read, no rotation, nothing left to clear when nothing is answered.
  // Slots are filled and emptied only between calls from the runtime, where the main thread's stack
  // is at its foot; a slot given back while a script runs is emptied at the next such point.
  static constexpr int kFootSlots = 64;
  static constexpr std::size_t kFootNameSlots = 16;  // of which names may hold at most these
  // A slot holding the registry value `ref` when it is of the Lua type `type`; 0 (none taken) when
  // no slot is free, the host is not between calls or the value is of another type.
  int TakeFootSlot(int ref, int type);
  // The slot of an operation's name (its NameRef), or 0 as above or when names hold their share.
  int NameSlot(int nameRef);
  void GiveBackFootSlot(int slot);
  bool footSlotFree() const { return !freeFootSlots_.empty(); }
  // A call site's usual call: an outermost call on the main thread at the foot of its stack, of the
  // function in `valueSlot` or (with a `nameSlot`) the operation of that name of the table in it,
  // found by raw reads, with plain arguments. Anything else is NotFast, the stack as it was and
  // nothing run; the caller takes another path.
  Fast CallFromFoot(int valueSlot, int nameSlot, CallKind kind, value::Args args, value::Results& results,
                    std::string_view what);
  // The same for a call site, which keeps the name's and the value's references: the usual call
  // goes straight to the fast path.
  bool CallKeptMethod(int id, std::string_view name, int nameRef, CallKind kind, value::Args args,
                      value::Results& results, int valueRef) {
    results.clear();
    if (nameRef != LUA_NOREF) {
      const Fast fast = TryFastCall(id, valueRef, nameRef, args, results, name, kind);
      if (fast != Fast::NotFast) return fast == Fast::Done;
    }
    return CallMethodOf(id, name, nameRef, kind, args, results, valueRef);
  }
  // A registry reference to a crossing's script value (LUA_NOREF when it is gone), and its release.
  int RefCrossing(int id);
  void Unref(int ref);
  // A registry reference to the name as a Lua string, made once per name and kept for the host's
  // life (the operation names the runtime calls are few); LUA_NOREF when it cannot be made.
  int NameRef(std::string_view name);
  // Calls an operation of any object (a script table, a runtime object, an engine handle) or a
  // function value, as ScriptHost::Call and ScriptHost::Invoke do.
  bool CallOperation(const value::Value& object, std::string_view name, int nameRef, value::Args args,
                     value::Results& results);
  bool InvokeValue(const value::Value& function, value::Args args, value::Results& results);
  bool HasMethodOf(int id, std::string_view name);
  value::Value TableGet(int id, const value::Value& key);
  void TableSet(int id, const value::Value& key, const value::Value& value);
  std::int64_t TableLength(int id);
  std::vector<std::pair<value::Value, value::Value>> TableEntries(int id);

  // The argument list of a runtime function a script calls, one per nesting depth, kept for reuse
  // so that a call builds no list (ArgumentList, proxies.cpp).
  value::Values& TakeArgumentList() {
    if (argumentDepth_ < argumentLists_.size()) return *argumentLists_[argumentDepth_++];
    return NewArgumentList();
  }
  void GiveBackArgumentList() { --argumentDepth_; }

  // Modules and the search path.
  std::map<std::string, value::Value, std::less<>> modules;
  std::string searchPath;
  HandleOperations handleOperations;

  // Sets the running thread alone, for a short read of the runtime's (an object's own field) that
  // a C function makes outside its guard.
  class OnThread {
   public:
    OnThread(HostState& host, lua_State* L) : host_(host), previous_(host.current_) { host.current_ = L; }
    ~OnThread() { host_.current_ = previous_; }
    OnThread(const OnThread&) = delete;
    OnThread& operator=(const OnThread&) = delete;

   private:
    HostState& host_;
    lua_State* previous_;
  };

  // Sets the running thread for the life of a C function called by Lua (a runtime function, whose
  // time the watchdog charges at its runtime share).
  class Entered {
   public:
    Entered(HostState& host, lua_State* L)
        : host_(host), previous_(host.current_), wasInRuntime_(host.watchdog_->SetInRuntime(true)) {
      host.current_ = L;
    }
    ~Entered() {
      host_.current_ = previous_;
      host_.watchdog_->SetInRuntime(wasInRuntime_);
    }
    Entered(const Entered&) = delete;
    Entered& operator=(const Entered&) = delete;

   private:
    HostState& host_;
    lua_State* previous_;
    bool wasInRuntime_;
  };

 private:
  static void* Allocate(void* ud, void* block, size_t oldSize, size_t newSize);
  value::Values& NewArgumentList();
  // The start and the end of a call from the runtime (not of the calls it makes back into scripts).
  void BeginOutermost(CallKind kind);
  // On the watchdog's thread: stops the call if it is still the one armed.
  void StopFromWatchdog(std::uint64_t call);
  // Sets the stop hook on the main thread and every coroutine running now.
  void SetStopHooks();
  template <class W, class Make>
  std::shared_ptr<W> Cross(lua_State* L, int index, Make&& make);
  void Repin(lua_State* L, int id, int index);
  void MaybeSweep(lua_State* L);
  void RunPendingFinalisers(lua_State* L, int handler);
  // After the outermost call from the runtime: the queued finalisers, then what the call spent.
  void FinishOutermost(lua_State* L, int handler);

  ScriptLimits limits_;
  lua_State* main_ = nullptr;
  lua_State* current_ = nullptr;
  // The message handler's place at the foot of the main thread's stack, above the foot slots, where
  // it stays from the sandbox's opening on (0 until then): calls from the runtime made there need
  // not push it.
  int footHandler_ = 0;
  // The room made above the foot handler once, which stays: Lua never shrinks a stack below the top
  // a frame was given, and the foot's frame is the thread's own. A call there with no more than
  // kFootRoom slots to push needs no check of its own.
  static constexpr int kFootRoom = 40;
  static constexpr int kCallSlots = 8;  // what a fast call pushes beside its arguments
  // Whether a stop hook may be set on the main thread (the end of each call takes it away).
  std::atomic<bool> mainHooked_{false};
  int depth_ = 0;
  std::int64_t instructions_ = 0;
  bool overBudget_ = false;
  bool overMemory_ = false;
  bool nearMemoryCap_ = false;  // the allocator crossed into the last eighth of the cap
  std::size_t softMemory_ = 0;  // where that eighth starts
  std::uint64_t call_ = 0;      // the number of the call from the runtime now running, 0 between calls
  std::atomic<std::uint64_t> expiredCall_{0};  // the last call the watchdog stopped
  // While the watchdog sets stop hooks, nothing is freed: a thread or call record it reaches stays.
  std::atomic<bool> stopping_{false};
  // The coroutines running now, outermost first (at most Lua's nesting of C calls deep).
  static constexpr int kMostResumed = 256;
  std::array<std::atomic<lua_State*>, kMostResumed> resumed_{};
  std::atomic<int> resumedDepth_{0};
  std::unique_ptr<Watchdog> watchdog_;
  bool lastCallExhausted_ = false;
  bool closing_ = false;
  bool finalisersQueued_ = false;  // the pending queue may hold work: calls with none skip it
  std::size_t memoryUsed_ = 0;
  std::string warning_;  // a warning being assembled (Lua hands it over piece by piece)

  Fast TryFastCall(int id, int valueRef, int nameRef, value::Args args, value::Results& results,
                   std::string_view what, CallKind kind);
  // The end of a call at the foot that failed or answered something, and the way back from one
  // that is not for that path.
  Fast EndAtFoot(int status, value::Results& results, std::string_view what);
  Fast NotAtFoot();
  // Whether the main thread is between calls from the runtime: no call running, the stack at its foot.
  bool BetweenCalls() const;
  void EmptyGivenBackSlots();
  std::vector<int> freeFootSlots_;
  std::vector<int> givenBackSlots_;
  std::unordered_map<int, int> nameSlots_;  // name reference -> its foot slot
  bool KeepResults(lua_State* L, int first, int handler, value::Results& results, std::string_view what);
  bool FailedCall(lua_State* L, int status, std::string_view what);

  static constexpr lua_Integer kBoundNumbers = 256;
  std::array<BoundSlot, 64> boundSlots_{};
  lua_Integer nextBound_ = 0;
  std::unordered_map<std::string, int> nameRefs_;
  int indexNameRef_ = LUA_NOREF;
  std::vector<std::unique_ptr<value::Values>> argumentLists_;
  std::size_t argumentDepth_ = 0;

  std::unordered_map<int, Crossing> crossings_;
  std::unordered_map<const void*, int> crossingIds_;
  int nextCrossing_ = 0;
  std::size_t pinned_ = 0;
  std::size_t pinnedAfterSweep_ = 0;
};

// The start and the end of a call from the runtime sit on every call's path, so they are here.
inline void HostState::BeginOutermost(CallKind kind) {
  instructions_ = 0;
  overBudget_ = overMemory_ = false;
  call_ = watchdog_->Arm(kind);
  // Scripts that still hold most of the cap are checked at the call's first instruction.
  nearMemoryCap_ = memoryUsed_ > softMemory_;
  if (nearMemoryCap_) SetStopHooks();
}

inline void HostState::FinishOutermost(lua_State* L, int handler) {
  if (finalisersQueued_ && !exhausted()) RunPendingFinalisers(L, handler);
  lastCallExhausted_ = exhausted();
  watchdog_->Disarm();
  call_ = 0;
  nearMemoryCap_ = false;
  // A stop the watchdog sets after this look finds its hook again at the next call, which takes it away.
  if (mainHooked_.load(std::memory_order_relaxed)) {
    mainHooked_.store(false, std::memory_order_relaxed);
    lua_sethook(main_, nullptr, 0, 0);
  }
}

// Raises the error of a call past its instruction budget or out of memory, where the script is.
[[noreturn]] void RaiseBudgetError(HostState& host, lua_State* L);

// The host of a Lua thread (kept in the state's extra space).
inline HostState& HostOf(lua_State* L) {
  return **static_cast<HostState**>(lua_getextraspace(L));
}

// Runs a C function's body with the running thread set, turning C++ exceptions into Lua errors.
// The message is made where the error is caught, so the usual call, which raises nothing, makes no
// text.
template <class F>
int Guarded(lua_State* L, F&& body) {
  HostState& host = HostOf(L);
  {
    HostState::Entered entered(host, L);
    try {
      return body(host);
    } catch (const std::exception& e) {
      luaL_where(L, 1);
      lua_pushstring(L, e.what());
      lua_concat(L, 2);
    }
  }
  return lua_error(L);
}

}  // namespace glimmora::script::lua
