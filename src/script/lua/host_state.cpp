#include "script/lua/host_state.h"

#include <lauxlib.h>

#include <cstdlib>
#include <string>

#include "script/core_services.h"
#include "script/lua/bridge.h"

namespace glimmora::script::lua {
namespace {

// The count hook runs every this many instructions.
constexpr int kHookStep = 1000;

void CountHook(lua_State* L, lua_Debug*) {
  HostState& host = HostOf(L);
  host.CountInstructions(kHookStep);
  // Near the memory cap, a collection first; what it cannot free stops the script here, where the
  // error still carries its place (a refused allocation itself raises without one).
  const std::size_t soft = host.limits().memory - host.limits().memory / 8;
  if (host.memoryInUse() > soft) {
    lua_gc(L, LUA_GCCOLLECT);
    if (host.memoryInUse() > soft) host.MarkOutOfMemory();
  }
  if (host.exhausted()) RaiseBudgetError(host, L);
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
  if (host.outOfMemory()) luaL_error(L, "not enough memory");
  luaL_error(L, "script ran past its instruction budget of %I instructions",
             static_cast<LUAI_UACINT>(host.limits().instructions));
  std::abort();  // luaL_error does not return
}

ChunkData::~ChunkData() {
  if (ref == LUA_NOREF) return;
  if (auto state = host.lock()) {
    auto release = [this](lua_State* L) { luaL_unref(L, LUA_REGISTRYINDEX, ref); };
    state->Run(release);
  }
}

HostState::HostState(ScriptLimits limits) : limits_(limits) {
  main_ = lua_newstate(&HostState::Allocate, this);
  if (!main_) throw std::bad_alloc();
  *static_cast<HostState**>(lua_getextraspace(main_)) = this;
}

HostState::~HostState() {
  closing_ = true;
  if (main_) lua_close(main_);
}

void HostState::Open() {
  auto open = [this](lua_State* L) {
    refs.proxies = NewRef(L, [](lua_State* s) { NewWeakTable(s, "v"); });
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
  lua_sethook(main_, &CountHook, LUA_MASKCOUNT, kHookStep);
  lua_setwarnf(main_, &Warn, &warning_);
}

void* HostState::Allocate(void* ud, void* block, size_t oldSize, size_t newSize) {
  auto* host = static_cast<HostState*>(ud);
  const size_t held = block ? oldSize : 0;
  if (newSize == 0) {
    host->memoryUsed_ -= held;
    std::free(block);
    return nullptr;
  }
  if (newSize > held && host->memoryUsed_ - held + newSize > host->limits_.memory) return nullptr;
  void* moved = std::realloc(block, newSize);
  if (moved) host->memoryUsed_ = host->memoryUsed_ - held + newSize;
  return moved;
}

void HostState::CountInstructions(std::int64_t n) {
  instructions_ += n;
  if (instructions_ > limits_.instructions) overBudget_ = true;
}

std::optional<std::string> HostState::Protected(const Job& job) {
  lua_State* L = current();
  if (!lua_checkstack(L, 4)) return std::string("script stack overflow");
  const int base = lua_gettop(L);
  if (depth_ == 0) {
    instructions_ = 0;
    overBudget_ = overMemory_ = false;
  }
  lua_pushcfunction(L, &MessageHandler);
  lua_pushcfunction(L, [](lua_State* T) {
    const Job* work = static_cast<const Job*>(lua_touserdata(T, 1));
    lua_settop(T, 0);
    work->run(work->self, T);
    return 0;
  });
  lua_pushlightuserdata(L, const_cast<Job*>(&job));
  const bool outermost = depth_ == 0;
  ++depth_;
  const int status = lua_pcall(L, 1, 0, base + 1);
  if (status == LUA_ERRMEM) overMemory_ = true;
  if (outermost) FinishOutermost(L, base + 1);
  --depth_;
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

void HostState::FinishOutermost(lua_State* L, int handler) {
  if (!exhausted()) RunPendingFinalisers(L, handler);
  lastCallExhausted_ = exhausted();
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
