#pragma once
// ScriptHost: runs the scripts that effect packages carry (filter main scripts, scripted post effects
// and video effects, game scripts) in Lua 5.4, bridged to the runtime's dynamic values.
//
// One host per runtime (a service of the runtime context); it owns its Lua state. Scripts run
// sandboxed: the base, string, table, math, utf8 and coroutine libraries, `os.time` and `os.clock`,
// no io, debug, dofile, loadfile, string.dump, binary chunks or C modules. Files are read through the
// core file service. Each call from the runtime runs until the deadline of its kind (CPU time, kept by
// the host's watchdog thread with no hook while scripts run) and may do a bounded amount of counted
// work (pattern matching, collections); the host's scripts together may hold a bounded amount of
// memory.
//
// Values cross as follows:
//   - absent, booleans, integers, numbers and texts by value (integers stay integers, numbers stay
//     numbers, both ways); maths values as value userdata (a copy each time they cross);
//   - runtime tables (objects and class records included), functions and engine handles as one proxy
//     per identity: the same object always shows as the same proxy, and a proxy handed back is the
//     object itself. Proxy metatables are locked. A class record can be extended by a script
//     (`Base:extend("Name")`); the runtime constructs and calls the script class like its own;
//   - script tables and functions handed to the runtime become core values (a ScriptTable, a
//     function) of their own identity: handed back, they are the script's table or function again.
//     They live while the script reaches them or the runtime holds them strongly; a runtime's weak
//     hold expires once the script lets go and a collection has run.
//
// Scripts run in a scope have copies of the library tables of their own, their own package table
// and module cache; `require` reads module files only inside the folders of the search path the
// runtime set, whatever path a script sets. Finalisers (`__gc`) run after the call that collected,
// under its budget, never inside a collection or at the host's close; the pattern functions of the
// string library count their steps against the budget.
//
// Every script error is logged with the prefixed file name, the line and a traceback, and the call
// answers absent; an error never leaves the host. TryCall and TryInvoke answer the error instead.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/runtime_fwd.h"
#include "script/chunk.h"
#include "script/script_limits.h"
#include "script/script_result.h"
#include "script/script_scope.h"
#include "value/function.h"
#include "value/value.h"

namespace glimmora::script {

namespace lua {
class HostState;
}

// Finds the operation `name` of an engine object; absent when none. A runtime's host finds them in the
// runtime's class table.
using HandleOperations = std::function<value::Value(const value::NativePtr& object, std::string_view name)>;

class ScriptHost {
 public:
  explicit ScriptHost(ScriptLimits limits = {});
  explicit ScriptHost(runtime::Runtime& runtime);
  ~ScriptHost();
  ScriptHost(const ScriptHost&) = delete;
  ScriptHost& operator=(const ScriptHost&) = delete;

  // Compiles a script file (a prefixed or full path, read through the file service).
  CompileResult Compile(std::string_view path);
  // Compiles script text under a name (the runtime's own scripts, tests).
  CompileResult CompileText(std::string_view name, std::string_view text);
  // Runs a chunk in a scope (the shared globals when none) and answers its first result (absent
  // when it yields nothing), or nothing when it fails. A chunk that has run once is compiled anew
  // from its text for each later run, so module-level state starts clean every time.
  std::optional<value::Value> Run(const Chunk& chunk, ScriptScope* scope = nullptr);

  // Calls the operation `name` of an object (a script table, a runtime object or an engine handle),
  // receiver first; nothing when the call fails or the object has no such operation. A caller that
  // makes the same call again and again keeps a call site instead (script_call.h).
  std::optional<value::Values> Call(const value::Value& object, std::string_view name,
                                    const value::Values& args = {});
  // Calls a function value (a script function or a runtime one).
  std::optional<value::Values> Invoke(const value::Value& function, const value::Values& args = {});
  // The same two calls for a caller that passes the error on (script_try_call.cpp): the results, or
  // the error as the script raised it (message and kind); nothing is logged.
  ScriptResult TryCall(const value::Value& object, std::string_view name, value::Args args = {});
  ScriptResult TryInvoke(const value::Value& function, value::Args args = {});
  // Whether the object offers an operation of that name.
  bool Has(const value::Value& object, std::string_view name);

  // A runtime module that scripts `require` by its dotted name.
  void RegisterModule(std::string name, value::Value module);
  // The runtime module registered under the name, or absent.
  value::Value Module(std::string_view name) const;
  // A shared global every script sees (a scope's own global of that name hides it for its scripts).
  void SetGlobal(const std::string& name, const value::Value& value);
  // The module search path: patterns separated by ';' in which '?' is the module name ("x.y" -> x/y).
  // Only the runtime sets it; its folders are the only ones module files are read from, whatever
  // path a script sets for itself.
  const std::string& SearchPath() const;
  void SetSearchPath(std::string path);
  // Puts "<folder>/?.lua" in front of the search path and answers the path as it stood before.
  std::string PushSearchFolder(std::string_view folder);

  // A scope for one package's scripts.
  ScriptScope OpenScope(std::string name);
  // A full collection: frees what neither the scripts nor the runtime still hold.
  void Collect();

  void SetHandleOperations(HandleOperations operations);

  // Whether the last call from the runtime (a Run, Call, Invoke or call site) was stopped because it
  // ran past its instruction budget or its memory; the caller decides whether to call that script
  // again.
  bool LastCallRanPastBudget() const;

  // For tests and diagnostics.
  std::size_t LiveProxies() const;
  std::size_t LiveCrossings() const;
  std::size_t MemoryInUse() const;
  const ScriptLimits& limits() const;

 private:
  friend class ScriptCall;
  std::shared_ptr<lua::HostState> state_;
};

}  // namespace glimmora::script
