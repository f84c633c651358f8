#pragma once
// ContractScript: the object a package loader holds and drives: what a package's script yielded when
// run in a scope of its own, or a new object of one of the runtime's own scripts (BuiltinScripts).
//
// Calls go through the script host, which logs a script's errors with its file and line; a call that
// fails answers false and the loader goes on. A script that runs past its budget is stopped: it is
// not called again until it is loaded anew (logged once).
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/runtime_fwd.h"
#include "script/script_scope.h"
#include "value/value.h"

namespace glimmora::script {
class ScriptHost;
}

namespace glimmora::filter {

class ContractScript {
 public:
  ContractScript() = default;
  ContractScript(runtime::Runtime& runtime, std::string name, value::Value object,
                 std::unique_ptr<script::ScriptScope> scope);
  ContractScript(ContractScript&&) noexcept = default;
  ContractScript& operator=(ContractScript&&) noexcept = default;
  ~ContractScript();

  bool held() const { return !object_.isNil(); }
  const std::string& name() const { return name_; }
  const value::Value& object() const { return object_; }
  bool Has(std::string_view operation) const;
  // Calls the operation with the object as receiver; false when it failed or the script is stopped.
  bool Call(std::string_view operation, const value::Values& args = {});
  // As Call, answering the operation's results; absent when it failed or the script is stopped.
  std::optional<value::Values> CallForResults(std::string_view operation, const value::Values& args = {});
  // Calls it only when the object has it; true when it has none.
  bool CallIfPresent(std::string_view operation, const value::Values& args = {});
  // Drops the object and the scope its script ran in.
  void Reset();

 private:
  runtime::Runtime* runtime_ = nullptr;
  std::string name_;
  value::Value object_;
  std::unique_ptr<script::ScriptScope> scope_;
  bool stopped_ = false;
};

// Compiles and runs the script file `path` (prefixed or full; the runtime's own scripts first) in a
// scope of its own and holds what it yields. Absent when the file cannot be read or compiled
// (`compileError` tells the compiler's message), or when running it fails or yields nothing
// (`runError`); both are left for the caller to log in its own words.
struct ScriptLoadFailure {
  bool compiled = false;  // the file compiled, running it failed
  std::string message;
};
std::optional<ContractScript> LoadContractScript(runtime::Runtime& runtime, const std::string& path,
                                                 const std::string& scopeName, ScriptLoadFailure& failure);

}  // namespace glimmora::filter
