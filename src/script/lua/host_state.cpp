#include "script/lua/host_state.h"

#include <lauxlib.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "script/core_services.h"
#include "script/lua/bridge.h"

namespace glimmora::script::lua {
namespace {

// The stop hook: set (count 1) on a running thread when its call passed its deadline or its memory
// neared the cap, never while a script runs within bounds. It raises the budget error where the
// script is; when there is nothing to stop it takes itself away, so that a thread it was left on
// (a coroutine resumed again in a later call) runs at full speed after one instruction.
void StopHook(lua_State* L, lua_Debug*) {
  HostState& host = HostOf(L);
  host.CheckMemoryNearCap(L);
  if (host.exhausted()) RaiseBudgetError(host, L);
  lua_sethook(L, nullptr, 0, 0);
  // The watchdog may have set its stop between the check and the removal.
  if (host.exhausted()) {
    lua_sethook(L, &StopHook, LUA_MASKCOUNT, 1);
    RaiseBudgetError(host, L);
  }
}

void Warn(void* ud, const char* message, int toContinue) {
  auto* pending = static_cast<std::string*>(ud);
  *pending += message;
  if (toContinue) return;
  services::LogWarning("script warning: " + *pending);
  pending->clear();
}

int NewRef(lua_State* L, void (*make)(lua_State*)) {
  make(L);
  return luaL_ref(L, LUA_REGISTRYINDEX);
}

void NewWeakTable(lua_State* L, const char* mode) {
  lua_newtable(L);
  lua_newtable(L);
  lua_pushstring(L, mode);
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
}

}  // namespace

void RaiseBudgetError(HostState& host, lua_State* L) {
  // The place is the running function's when it is script code (the stop hook runs between its
  // instructions), else its caller's (a C function that counts its own work).
  lua_Debug running;
  const bool inScript =
      lua_getstack(L, 0, &running) && lua_getinfo(L, "l", &running) && running.currentline > 0;
  luaL_where(L, inScript ? 0 : 1);
  if (host.outOfMemory()) {
    lua_pushliteral(L, "not enough memory");
  } else {
    lua_pushfstring(L, "script ran past its instruction budget of %I instructions",
                    static_cast<LUAI_UACINT>(host.limits().instructions));
  }
  lua_concat(L, 2);
  lua_error(L);
  std::abort();  // lua_error does not return
}

ChunkData::~ChunkData() {
  if (ref == LUA_NOREF) return;
  if (auto state = host.lock()) {
    auto release = [this](lua_State* L) { luaL_unref(L, LUA_REGISTRYINDEX, ref); };
    state->Run(release);
  }
}

HostState::HostState(ScriptLimits limits) : limits_(limits), softMemory_(limits.memory - limits.memory / 8) {
  main_ = lua_newstate(&HostState::Allocate, this);
  if (!main_) throw std::bad_alloc();
  *static_cast<HostState**>(lua_getextraspace(main_)) = this;
  watchdog_ =
      std::make_unique<Watchdog>(limits_.deadlines, [this](std::uint64_t call) { StopFromWatchdog(call); });
}

HostState::~HostState() {
  closing_ = true;
  watchdog_.reset();  // no stop reaches the state once it closes
  if (main_) lua_close(main_);
}

void HostState::Open() {
  auto open = [this](lua_State* L) {
    refs.proxies = NewRef(L, [](lua_State* s) { NewWeakTable(s, "v"); });
    refs.boundOperations = NewRef(L, [](lua_State* s) { NewWeakTable(s, "v"); });
    refs.crossingOwners = NewRef(L, [](lua_State* s) { NewWeakTable(s, "k"); });
    refs.crossingValues = NewRef(L, [](lua_State* s) { NewWeakTable(s, "v"); });
    refs.crossingPins = NewRef(L, [](lua_State* s) { lua_newtable(s); });
    MakeProxyMetatables(*this, L);
    MakeCrossingMetatables(*this, L);
    MakeMathsMetatable(*this, L);
    MakeFinaliserTables(*this, L);
    OpenSandbox(*this, L);
  };
  if (!Run(open)) throw std::runtime_error("the script sandbox could not be opened");
  lua_setwarnf(main_, &Warn, &warning_);
  // Calls from the runtime leave the main thread's stack as they found it, so the foot slots and
  // the handler above them stay.
  lua_settop(main_, 0);
  if (!lua_checkstack(main_, kFootSlots + 1))
    throw std::runtime_error("the script sandbox could not be opened");
  for (int slot = 0; slot < kFootSlots; ++slot) lua_pushnil(main_);
  lua_pushcfunction(main_, &MessageHandler);
  if (!lua_checkstack(main_, kFootRoom)) throw std::runtime_error("the script sandbox could not be opened");
  footHandler_ = kFootSlots + 1;
  for (int slot = kFootSlots; slot >= 1; --slot) freeFootSlots_.push_back(slot);
}

void* HostState::Allocate(void* ud, void* block, size_t oldSize, size_t newSize) {
  auto* host = static_cast<HostState*>(ud);
  const size_t held = block ? oldSize : 0;
  if (newSize == 0) {
    // A coroutine or a call record the watchdog may be reaching right now is freed after it is done.
    while (host->stopping_.load(std::memory_order_seq_cst)) std::this_thread::yield();
    host->memoryUsed_ -= held;
    std::free(block);
    return nullptr;
  }
  const std::size_t before = host->memoryUsed_;
  if (newSize > held && before - held + newSize > host->limits_.memory) return nullptr;
  void* moved = std::realloc(block, newSize);
  if (!moved) return nullptr;
  host->memoryUsed_ = before - held + newSize;
  // Crossing into the last eighth of the cap: the stop hook collects at the next instruction, and
  // stops the script there (where the error carries its place) if that frees too little.
  if (before <= host->softMemory_ && host->memoryUsed_ > host->softMemory_ && !host->closing_) {
    host->nearMemoryCap_ = true;
    host->SetStopHooks();
  }
  return moved;
}

void HostState::CheckMemoryNearCap(lua_State* L) {
  if (!nearMemoryCap_) return;
  nearMemoryCap_ = false;
  if (memoryUsed_ <= softMemory_) return;
  lua_gc(L, LUA_GCCOLLECT);
  if (memoryUsed_ > softMemory_) overMemory_ = true;
}

void HostState::SetStopHooks() {
  mainHooked_.store(true, std::memory_order_seq_cst);
  lua_sethook(main_, &StopHook, LUA_MASKCOUNT, 1);
  const int depth = resumedDepth_.load(std::memory_order_seq_cst);
  for (int i = 0; i < depth; ++i)
    if (lua_State* co = resumed_[i].load(std::memory_order_relaxed))
      lua_sethook(co, &StopHook, LUA_MASKCOUNT, 1);
}

void HostState::StopFromWatchdog(std::uint64_t call) {
  stopping_.store(true, std::memory_order_seq_cst);
  if (watchdog_->ArmedCall() == call) {
    expiredCall_.store(call, std::memory_order_seq_cst);
    SetStopHooks();
  }
  stopping_.store(false, std::memory_order_seq_cst);
}

HostState::Resumed::Resumed(HostState& host, lua_State* co) : host_(host) {
  const int depth = host.resumedDepth_.load(std::memory_order_relaxed);
  tracked_ = depth < kMostResumed;
  if (!tracked_) return;
  host.resumed_[depth].store(co, std::memory_order_relaxed);
  host.resumedDepth_.store(depth + 1, std::memory_order_release);
}

HostState::Resumed::~Resumed() {
  // Once the depth is down, the watchdog reaches the coroutine no more; a later free of it waits for
  // a stop that read the depth before.
  if (tracked_) host_.resumedDepth_.fetch_sub(1, std::memory_order_seq_cst);
}

void HostState::CountInstructions(std::int64_t n) {
  instructions_ += n;
  if (instructions_ > limits_.instructions) overBudget_ = true;
}

std::optional<std::string> HostState::Protected(const Job& job) {
  lua_State* L = current();
  if (!lua_checkstack(L, 4)) return std::string("script stack overflow");
  const bool outermost = depth_ == 0;
  if (outermost && !givenBackSlots_.empty() && BetweenCalls()) EmptyGivenBackSlots();
  const int base = lua_gettop(L);
  if (outermost) BeginOutermost(job.kind);
  const bool wasInRuntime = watchdog_->SetInRuntime(false);
  int handler = outermost && L == main_ ? footHandler_ : 0;
  if (!handler) {
    lua_pushcfunction(L, &MessageHandler);
    handler = base + 1;
  }
  lua_pushcfunction(L, [](lua_State* T) {
    const Job* work = static_cast<const Job*>(lua_touserdata(T, 1));
    lua_settop(T, 0);
    work->run(work->self, T);
    return 0;
  });
  lua_pushlightuserdata(L, const_cast<Job*>(&job));
  ++depth_;
  const int status = lua_pcall(L, 1, 0, handler);
  if (status == LUA_ERRMEM) overMemory_ = true;
  if (outermost) FinishOutermost(L, handler);
  --depth_;
  watchdog_->SetInRuntime(wasInRuntime);
  std::optional<std::string> error;
  if (status != LUA_OK) {
    size_t n = 0;
    const char* text = lua_tolstring(L, -1, &n);
    error = text ? std::string(text, n) : std::string("script error (no message)");
    // Memory errors come without a place or a traceback: say at least what was running.
    if (status == LUA_ERRMEM && !job.what.empty()) *error += " (while running " + std::string(job.what) + ")";
  }
  lua_settop(L, base);
  return error;
}

bool HostState::ProtectedOrLog(const Job& job) {
  std::optional<std::string> error = Protected(job);
  if (error) services::LogError("script error: " + *error);
  return !error;
}

int MessageHandler(lua_State* L) {
  const char* message = lua_tostring(L, 1);
  if (!message) {
    if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING) {
      message = lua_tostring(L, -1);
    } else {
      message = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    }
  }
  luaL_traceback(L, L, message, 1);
  return 1;
}

}  // namespace glimmora::script::lua
