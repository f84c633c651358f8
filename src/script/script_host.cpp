/*
 * Carries out the runtime's requests on one lua::HostState, which holds the Lua state, the modules
 * and the search path. Work on the Lua stack is written as a lambda that HostState runs through
 * Run or Protected, and results come back through captured variables. A script goes from Compile
 * or CompileText, which park the compiled function in the Lua registry, to Run, which takes it
 * out, sets its environment and converts its result. Chunks refer to the host state weakly, so a
 * chunk does not keep it alive.
 */
#include "script/script_host.h"

#include <lauxlib.h>

#include "core/object_model.h"
#include "runtime/runtime.h"
#include "script/core_services.h"
#include "script/lua/bridge.h"
#include "script/lua/host_state.h"
#include "script/module_names.h"
#include "script/script_table.h"
#include "value/class_table.h"
#include "value/function.h"

namespace glimmora::script {
namespace {

// dynamic_cast answers null for a null pointer as well as for another kind of table, so one test
// of the result covers both.
const ScriptTable* AsScriptTable(const value::Value& value) {
  return dynamic_cast<const ScriptTable*>(value.tablePointer());
}

}  // namespace

const std::string& Chunk::name() const {
  // Static, so that the reference answered for an empty chunk stays valid.
  static const std::string none;
  return data_ ? data_->name : none;
}

ScriptHost::ScriptHost(ScriptLimits limits) : state_(std::make_shared<lua::HostState>(limits)) {
  state_->Open();
}

// A runtime's script host calls an engine object's operations as the runtime's class table binds
// them (the engine's own and the layer's replacements, found along the object's class chain).
ScriptHost::ScriptHost(runtime::Runtime& runtime) : ScriptHost(ScriptLimits{}) {
  // The lambda keeps a plain pointer, so the runtime has to outlive the lookups made through it.
  // The class table is looked up at each call, and while there is none every operation is absent.
  runtime::Runtime* owner = &runtime;
  SetHandleOperations([owner](const value::NativePtr& object, std::string_view name) -> value::Value {
    const value::ClassTable* classes = owner->Find<value::ClassTable>();
    value::FunctionPtr operation = classes && object ? classes->FindOperation(*object, name) : nullptr;
    return operation ? value::Value(operation) : value::Value();
  });
}

ScriptHost::~ScriptHost() = default;

CompileResult ScriptHost::Compile(std::string_view path) {
  std::optional<std::string> text = services::ReadText(path);
  if (!text) return {Chunk(), "cannot read script file " + std::string(path)};
  return CompileText(services::DisplayName(path), *text);
}

CompileResult ScriptHost::CompileText(std::string_view name, std::string_view text) {
  // Precompiled Lua code starts with this byte. It is refused here with a message of its own; the
  // mode "t" below makes Lua itself accept text only.
  if (!text.empty() && text.front() == LUA_SIGNATURE[0])
    return {Chunk(), std::string(name) + ": binary chunks are not accepted"};
  auto data = std::make_shared<lua::ChunkData>();
  data->host = state_;
  data->name = std::string(name);
  data->text = std::string(text);
  std::string error;
  auto compile = [&](lua_State* L) {
    // The leading '@' tells Lua that the name is a file name, so messages show it as "name:line:".
    const std::string chunkName = "@" + data->name;
    if (luaL_loadbufferx(L, data->text.data(), data->text.size(), chunkName.c_str(), "t") != LUA_OK) {
      // A syntax error is returned by the loader, not raised, and its message lies on top of the
      // stack. It is copied before the stack is given up.
      error = lua_tostring(L, -1);
      return;
    }
    data->ref = luaL_ref(L, LUA_REGISTRYINDEX);
  };
  // A failure reported by Protected replaces whatever message the lambda had set.
  if (auto failure = state_->Protected(lua::Job::Of(compile))) error = *failure;
  if (!error.empty()) return {Chunk(), error};
  return {Chunk(std::move(data)), {}};
}

std::optional<value::Value> ScriptHost::Run(const Chunk& chunk, ScriptScope* scope) {
  // For a chunk whose host is gone, lock() answers null, which differs from state_ as well.
  if (!chunk || chunk.data_->host.lock() != state_) {
    services::LogError("script error: the chunk " + chunk.name() + " was not compiled by this host");
    return std::nullopt;
  }
  lua::ChunkData& data = *chunk.data_;
  value::Value result;
  auto run = [&](lua_State* L) {
    // The first run uses up the function made by CompileText. The reference is cleared before the
    // call, so even a run that fails leaves the next one to compile from the text.
    if (data.ref != LUA_NOREF) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, data.ref);
      luaL_unref(L, LUA_REGISTRYINDEX, data.ref);
      data.ref = LUA_NOREF;
    } else {
      const std::string chunkName = "@" + data.name;
      if (luaL_loadbufferx(L, data.text.data(), data.text.size(), chunkName.c_str(), "t") != LUA_OK)
        lua_error(L);
    }
    // The first upvalue of a loaded chunk is its _ENV. Replacing it with the scope's table sends
    // the chunk's global reads and writes there; otherwise it keeps the shared globals that
    // loading gave it.
    if (scope && scope->isOpen()) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, scope->envRef_);
      lua_setupvalue(L, -2, 1);
    }
    // Exactly one result is asked for, so Lua fills in nil when the chunk returns nothing and
    // index -1 is valid either way.
    lua_call(L, 0, 1);
    result = lua::ToValue(*state_, L, -1);
  };
  if (!state_->Run(run, data.name, CallKind::Load)) return std::nullopt;
  if (scope) scope->Pin(result);
  return result;
}

std::optional<value::Values> ScriptHost::Call(const value::Value& object, std::string_view name,
                                              const value::Values& args) {
  value::Results results;
  // No registry reference to the name is at hand for a single call, so LUA_NOREF is passed along
  // with its text. A call that succeeds without results answers an empty list, which differs from
  // the nullopt of a failure.
  if (!state_->CallOperation(object, name, LUA_NOREF, args, results)) return std::nullopt;
  return results.take();
}

std::optional<value::Values> ScriptHost::Invoke(const value::Value& function, const value::Values& args) {
  value::Results results;
  if (!state_->InvokeValue(function, args, results)) return std::nullopt;
  return results.take();
}

bool ScriptHost::Has(const value::Value& object, std::string_view name) {
  // Script tables are asked through their crossing and handles through the installed lookup, which
  // means false while none is set. Any other table must hold a function under the name.
  if (const ScriptTable* table = AsScriptTable(object)) return state_->HasMethodOf(table->crossingId(), name);
  if (object.isHandle())
    return state_->handleOperations && !state_->handleOperations(object.asHandle(), name).isAbsent();
  const value::Table* table = object.tablePointer();
  return table && table->get(name).isFunction();
}

void ScriptHost::RegisterModule(std::string name, value::Value module) {
  auto forget = [&](lua_State* L) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, state_->refs.loaded);
    lua_pushnil(L);
    lua_setfield(L, -2, name.c_str());
  };
  // Clears the name's entry in the loaded table, so that an earlier value there does not stand in
  // for the new module. This has to run before the next line, which moves the name that the lambda
  // holds by reference.
  state_->Run(forget);
  state_->modules[std::move(name)] = std::move(module);
}

value::Value ScriptHost::Module(std::string_view name) const {
  const auto found = state_->modules.find(name);
  return found == state_->modules.end() ? value::Value() : found->second;
}

void ScriptHost::SetGlobal(const std::string& name, const value::Value& value) {
  auto set = [&](lua_State* L) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua::Push(*state_, L, value);
    lua_setfield(L, -2, name.c_str());
    lua_pop(L, 1);
  };
  state_->Run(set);
}

// The reference shows the live path, which SetSearchPath and PushSearchFolder change; a caller
// that needs the old one takes a copy.
const std::string& ScriptHost::SearchPath() const {
  return state_->searchPath;
}

void ScriptHost::SetSearchPath(std::string path) {
  state_->searchPath = std::move(path);
}

std::string ScriptHost::PushSearchFolder(std::string_view folder) {
  std::string before = state_->searchPath;
  std::string pattern = FolderPattern(folder);
  // The new folder is searched first: "/a/?.lua" pushed onto "/b/?.lua" gives "/a/?.lua;/b/?.lua".
  // An empty path gets no ';'.
  state_->searchPath = before.empty() ? pattern : pattern + ";" + before;
  return before;
}

ScriptScope ScriptHost::OpenScope(std::string name) {
  int envRef = LUA_NOREF;
  int pinsRef = LUA_NOREF;
  auto open = [&](lua_State* L) {
    lua_newtable(L);
    lua::OpenScopeLibraries(*state_, L, -1);
    lua_rawgeti(L, LUA_REGISTRYINDEX, state_->refs.scopeMeta);
    lua_setmetatable(L, -2);
    // luaL_ref pops the table it stores, so the stack is clear for the second table, and the
    // registry keeps both alive after the lambda ends.
    envRef = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_newtable(L);
    pinsRef = luaL_ref(L, LUA_REGISTRYINDEX);
  };
  if (!state_->Run(open)) return ScriptScope();
  return ScriptScope(state_, std::move(name), envRef, pinsRef);
}

void ScriptHost::Collect() {
  // One collection may not be enough: Lua frees an object with a finaliser only in a cycle after
  // the one that found it dead, and what is freed on one side can let go of something on the
  // other. So at least two rounds run, even if the first changes no count, and at most eight. With
  // a total of 9, then 6, then 6, it stops after the second round that left 6 unchanged.
  for (int round = 0; round < 8; ++round) {
    const std::size_t before = state_->liveCrossings() + state_->liveProxies;
    auto collect = [&](lua_State* L) {
      state_->Sweep(L);
      lua_gc(L, LUA_GCCOLLECT);
    };
    state_->Run(collect);
    if (state_->liveCrossings() + state_->liveProxies == before && round > 0) break;
  }
}

// Replaces any lookup set before, including the one installed by the constructor that takes a
// runtime.
void ScriptHost::SetHandleOperations(HandleOperations operations) {
  state_->handleOperations = std::move(operations);
}

bool ScriptHost::LastCallRanPastBudget() const {
  return state_->lastCallExhausted();
}

std::size_t ScriptHost::LiveProxies() const {
  return state_->liveProxies;
}

std::size_t ScriptHost::LiveCrossings() const {
  return state_->liveCrossings();
}

std::size_t ScriptHost::MemoryInUse() const {
  return state_->memoryInUse();
}

const ScriptLimits& ScriptHost::limits() const {
  return state_->limits();
}

}  // namespace glimmora::script
