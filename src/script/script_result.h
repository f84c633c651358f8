#pragma once
// ScriptResult: what a call into a script came to, for a caller that passes the script's error on
// instead of leaving it to the log (ScriptHost::TryCall and ScriptHost::TryInvoke): the call's
// results, or why it failed.
//
//   const script::ScriptResult done = host.TryCall(command, "DoIt");
//   if (!done.ok()) throw value::Error(done.failure->message);   // the script's own message
#include <optional>
#include <string>

#include "value/value.h"

namespace glimmora::script {

enum class FailureKind {
  Raised,       // the script raised an error (or a runtime operation it called did)
  PastBudget,   // the call ran past its instruction budget, its deadline or its memory
  NoOperation,  // the object has no operation of that name, or the value is not callable
  Runtime,      // a runtime function or object called directly threw
};

struct ScriptFailure {
  FailureKind kind = FailureKind::Raised;
  // The error as the script raised it (what pcall answers, no traceback), or the runtime's text.
  std::string message;
};

struct ScriptResult {
  value::Values results;                 // none after a failure
  std::optional<ScriptFailure> failure;  // absent when the call ran

  bool ok() const { return !failure.has_value(); }
  const value::Value& first() const { return results.empty() ? value::Nil() : results.front(); }
};

}  // namespace glimmora::script
