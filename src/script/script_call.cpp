#include "script/script_call.h"

#include <lua.h>

#include <utility>

#include "script/core_services.h"
#include "script/lua/host_state.h"
#include "script/script_host.h"
#include "script/script_table.h"

namespace glimmora::script {

ScriptCall::ScriptCall(ScriptHost& host, value::Value object, std::string_view name)
    : state_(host.state_.get()), alive_(host.state_), callee_(std::move(object)), method_(true), name_(name) {
  static_assert(LUA_NOREF == -2, "the header's stand-in for no reference");
  if (const auto* table = dynamic_cast<const ScriptTable*>(callee_.tablePointer()))
    crossing_ = table->crossingId();
  if (crossing_) {
    nameRef_ = host.state_->NameRef(name_);
    valueRef_ = host.state_->RefCrossing(crossing_);
    kind_ = lua::KindOfOperation(name_);
  }
}

ScriptCall::ScriptCall(ScriptHost& host, value::Value function)
    : state_(host.state_.get()), alive_(host.state_), callee_(std::move(function)) {
  if (callee_.isFunction()) crossing_ = host.state_->CrossingIdOf(callee_.address());
  if (crossing_) valueRef_ = host.state_->RefCrossing(crossing_);
}

ScriptCall::~ScriptCall() {
  if (state_ && !alive_.expired()) state_->Unref(valueRef_);
}

ScriptCall::ScriptCall(ScriptCall&& other) noexcept
    : state_(std::exchange(other.state_, nullptr)),
      alive_(std::move(other.alive_)),
      callee_(std::move(other.callee_)),
      method_(other.method_),
      name_(std::move(other.name_)),
      nameRef_(other.nameRef_),
      crossing_(std::exchange(other.crossing_, 0)),
      valueRef_(std::exchange(other.valueRef_, LUA_NOREF)),
      kind_(other.kind_),
      results_(std::move(other.results_)) {}

ScriptCall& ScriptCall::operator=(ScriptCall&& other) noexcept {
  ScriptCall moved(std::move(other));
  std::swap(state_, moved.state_);
  std::swap(alive_, moved.alive_);
  std::swap(callee_, moved.callee_);
  std::swap(method_, moved.method_);
  std::swap(name_, moved.name_);
  std::swap(nameRef_, moved.nameRef_);
  std::swap(crossing_, moved.crossing_);
  std::swap(valueRef_, moved.valueRef_);
  std::swap(kind_, moved.kind_);
  std::swap(results_, moved.results_);
  return *this;
}

bool ScriptCall::operator()(value::Args args) {
  if (!state_ || alive_.expired()) {
    results_.clear();
    services::LogError("script error: a script call site was used after its script host was closed");
    return false;
  }
  if (!method_)
    return crossing_ ? state_->CallCrossed(crossing_, args, results_, valueRef_)
                     : state_->InvokeValue(callee_, args, results_);
  if (crossing_) return state_->CallMethodOf(crossing_, name_, nameRef_, kind_, args, results_, valueRef_);
  return state_->CallOperation(callee_, name_, nameRef_, args, results_);
}

}  // namespace glimmora::script
