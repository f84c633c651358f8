/*
 * Loads a package's script and passes calls on its object to the script host. LoadContractScript
 * tries the built-in scripts first; otherwise it compiles the file, opens a scope and runs the
 * chunk there, and the object it yields is held together with that scope. Call and CallIfPresent
 * both end in CallForResults, the one place where stopped_ is checked and set.
 */
#include "filter/contract_script.h"

#include "core/logging.h"
#include "filter/builtin_scripts.h"
#include "runtime/runtime.h"
#include "script/script_host.h"

namespace glimmora::filter {

ContractScript::ContractScript(runtime::Runtime& runtime, std::string name, value::Value object,
                               std::unique_ptr<script::ScriptScope> scope)
    : runtime_(&runtime), name_(std::move(name)), object_(std::move(object)), scope_(std::move(scope)) {
  // A built-in object comes with a null scope, so there is nothing to pin it in.
  if (scope_) scope_->Pin(object_);
}

ContractScript::~ContractScript() = default;

bool ContractScript::Has(std::string_view operation) const {
  if (!held()) return false;
  return runtime_->Get<script::ScriptHost>().Has(object_, operation);
}

// The results themselves are not looked at: an operation that returns false still makes this true.
bool ContractScript::Call(std::string_view operation, const value::Values& args) {
  return CallForResults(operation, args).has_value();
}

std::optional<value::Values> ContractScript::CallForResults(std::string_view operation,
                                                            const value::Values& args) {
  // held() also guards a default-constructed object, whose runtime_ is null.
  if (!held() || stopped_) return std::nullopt;
  auto& host = runtime_->Get<script::ScriptHost>();
  std::optional<value::Values> answer = host.Call(object_, operation, args);
  // This has to be asked straight after the call, because it tells of the host's last one. Results
  // of a call that overran are dropped.
  if (host.LastCallRanPastBudget()) {
    stopped_ = true;
    core::WARNING(name_ + ": " + std::string(operation) +
                  " ran past the script budget; the script is stopped until it is loaded again");
    return std::nullopt;
  }
  return answer;
}

bool ContractScript::CallIfPresent(std::string_view operation, const value::Values& args) {
  if (!Has(operation)) return true;
  return Call(operation, args);
}

void ContractScript::Reset() {
  object_ = value::Value();
  scope_.reset();
  stopped_ = false;
}

std::optional<ContractScript> LoadContractScript(runtime::Runtime& runtime, const std::string& path,
                                                 const std::string& scopeName, ScriptLoadFailure& failure) {
  // A built-in wins over a file at the same path and leaves `failure` untouched.
  if (value::Value builtin = runtime.Get<BuiltinScripts>().Make(path); !builtin.isNil())
    return ContractScript(runtime, scopeName, std::move(builtin), nullptr);
  auto& host = runtime.Get<script::ScriptHost>();
  script::CompileResult compiled = host.Compile(path);
  if (!compiled.ok()) {
    failure = {false, compiled.error};
    return std::nullopt;
  }
  auto scope = std::make_unique<script::ScriptScope>(host.OpenScope(scopeName));
  std::optional<value::Value> object = host.Run(compiled.chunk, scope.get());
  if (!object || object->isNil()) {
    failure = {true, object ? "the script yields no object" : "the script failed while it ran"};
    return std::nullopt;
  }
  return ContractScript(runtime, scopeName, std::move(*object), std::move(scope));
}

}  // namespace glimmora::filter
