#pragma once
// ScriptCall: a call site of the runtime into a script, for a call made again and again (a game's
// Update every frame, a listener): one operation of one object, or one function value.
//
//   script::ScriptCall update(host, game, "Update");
//   update({value::Num(dt)});                      // each frame
//
// What can be resolved once is: the object's script value and the operation's name as a Lua
// string. Each call still finds the operation on a script object by its name, as the script has it
// at that moment (a script that replaces its Update is honoured: a script's table keeps no count of
// its changes, so the raw read is the check). On a runtime object the call site keeps the operation
// its class chain answered, and calls it again while the object has no own field of the name and
// the class records on the way are unchanged (kept_operation.h). Calls take the arguments as a span
// and leave the results in the call site's buffer; the call builds no list. Calls answer and fail as
// ScriptHost::Call and ScriptHost::Invoke do (every failure logged, the call answering false).
//
// The call site holds the object (or function) as the runtime holds any value it keeps, and only a
// weak hold on the host: once the host is gone, calls answer false.
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "script/kept_operation.h"
#include "script/script_limits.h"
#include "value/call_results.h"
#include "value/function.h"
#include "value/value.h"

namespace glimmora::script {

class ScriptHost;

namespace lua {
class HostState;
}

class ScriptCall {
 public:
  ScriptCall() = default;
  // The operation `name` of an object (a script table, a runtime object or an engine handle).
  ScriptCall(ScriptHost& host, value::Value object, std::string_view name);
  // A function value (a script function or a runtime one).
  ScriptCall(ScriptHost& host, value::Value function);
  ~ScriptCall();
  ScriptCall(ScriptCall&& other) noexcept;
  ScriptCall& operator=(ScriptCall&& other) noexcept;
  ScriptCall(const ScriptCall&) = delete;
  ScriptCall& operator=(const ScriptCall&) = delete;

  // Calls it; false when the call failed or the object has no such operation (both logged).
  bool operator()(value::Args args = {});
  bool operator()(std::initializer_list<value::Value> args) {
    return (*this)(value::Args(args.begin(), args.size()));
  }
  // The results of the last call (none after a failed one).
  const value::Results& results() const { return results_; }

 private:
  // The host's state, reached without taking a share each call (the runtime's calls all come
  // from its script thread); `alive_` tells whether it still is.
  lua::HostState* state_ = nullptr;
  std::weak_ptr<lua::HostState> alive_;
  value::Value callee_;
  bool method_ = false;
  std::string name_;
  int nameRef_ = -2;   // the name's Lua string in the host (-2, Lua's "no reference", when none)
  int crossing_ = 0;   // the crossing of a script table or function callee, 0 for the runtime's own
  int valueRef_ = -2;  // the crossing's script value, held in the host while the call site holds it
  // The foot slots of the script value and of the operation's name, 0 until taken (host_state.h).
  int valueSlot_ = 0;
  int nameSlot_ = 0;
  CallKind kind_ = CallKind::Host;  // whose deadline the call runs under
  std::size_t nameHash_ = 0;        // the name's TextHash, for a runtime object's fields
  KeptOperation kept_;              // a runtime object's operation, found at an earlier call
  int running_ = 0;                 // calls of the kept operation running now
  value::Results results_;
  bool CallRuntimeObject(const value::Table& object, value::Args args);
  void TakeFootSlots();
};

}  // namespace glimmora::script
