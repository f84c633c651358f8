#pragma once
// ScriptFiles: running a script file for the libraries below the script host (a service of the
// runtime: Get<ScriptFiles>()). The script host installs the runner when it is installed; a runtime
// without one runs no script file.
#include <functional>
#include <optional>
#include <string>

#include "core/value_names.h"
#include "value/value.h"

namespace glimmora::core {

class ScriptFiles {
 public:
  // Compiles the file at a full path and runs it once. Nothing when it does not compile; the value
  // its run yields otherwise (absent when the run failed, which the runner logs).
  using Runner = std::function<std::optional<Value>(const std::string& fullPath)>;

  void SetRunner(Runner runner) { runner_ = std::move(runner); }
  bool HasRunner() const { return static_cast<bool>(runner_); }
  // Nothing without a runner.
  std::optional<Value> CompileAndRun(const std::string& fullPath) const {
    return runner_ ? runner_(fullPath) : std::nullopt;
  }

 private:
  Runner runner_;
};

}  // namespace glimmora::core
