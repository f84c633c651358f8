#include "script/script_call.h"

#include <lua.h>

#include <cstddef>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "script/core_services.h"
#include "script/lua/fast_calls.h"
#include "script/lua/host_state.h"
#include "script/script_host.h"
#include "script/script_table.h"
#include "value/table.h"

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
  nameHash_ = value::TextHash(name_);
}

ScriptCall::ScriptCall(ScriptHost& host, value::Value function)
    : state_(host.state_.get()), alive_(host.state_), callee_(std::move(function)) {
  if (callee_.isFunction()) crossing_ = host.state_->CrossingIdOf(callee_.address());
  if (crossing_) valueRef_ = host.state_->RefCrossing(crossing_);
}

ScriptCall::~ScriptCall() {
  if (!state_ || alive_.expired()) return;
  state_->GiveBackFootSlot(valueSlot_);
  state_->Unref(valueRef_);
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
      valueSlot_(std::exchange(other.valueSlot_, 0)),
      nameSlot_(std::exchange(other.nameSlot_, 0)),
      kind_(other.kind_),
      nameHash_(other.nameHash_),
      kept_(std::move(other.kept_)),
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
  std::swap(valueSlot_, moved.valueSlot_);
  std::swap(nameSlot_, moved.nameSlot_);
  std::swap(kind_, moved.kind_);
  std::swap(nameHash_, moved.nameHash_);
  std::swap(kept_, moved.kept_);
  std::swap(results_, moved.results_);
  return *this;
}

bool ScriptCall::operator()(value::Args args) {
  if (!state_ || alive_.expired()) {
    results_.clear();
    services::LogError("script error: a script call site was used after its script host was closed");
    return false;
  }
  // A script's table or function: the usual call reads both from foot slots.
  if (crossing_ && (!method_ || nameRef_ != LUA_NOREF)) {
    if (!valueSlot_ || (method_ && !nameSlot_)) TakeFootSlots();
    if (valueSlot_) {
      const lua::HostState::Fast fast =
          state_->CallFromFoot(valueSlot_, nameSlot_, kind_, args, results_,
                               method_ ? std::string_view(name_) : std::string_view("a script function"));
      if (fast != lua::HostState::Fast::NotFast) return fast == lua::HostState::Fast::Done;
    }
  }
  if (!method_)
    return crossing_ ? state_->CallCrossed(crossing_, args, results_, valueRef_)
                     : state_->InvokeValue(callee_, args, results_);
  if (crossing_) return state_->CallKeptMethod(crossing_, name_, nameRef_, kind_, args, results_, valueRef_);
  if (const value::Table* object = callee_.tablePointer()) return CallRuntimeObject(*object, args);
  return state_->CallOperation(callee_, name_, nameRef_, args, results_);
}

// The name's slot first, so that a value's slot is taken only with it; while no slot is free, the
// call takes the other paths.
void ScriptCall::TakeFootSlots() {
  if (method_ && !nameSlot_) nameSlot_ = state_->NameSlot(nameRef_);
  if (method_ && !nameSlot_) return;
  if (!valueSlot_ && state_->footSlotFree())
    valueSlot_ = state_->TakeFootSlot(valueRef_, method_ ? LUA_TTABLE : LUA_TFUNCTION);
}

namespace {

// The receiver and a few arguments side by side, as one argument span (more take a list, Call
// below).
class ReceiverFirst {
 public:
  static constexpr std::size_t kInline = 8;
  // The receiver is the call site's own, which holds it for the length of the call: its bytes are
  // put in place, no reference is taken or given back, and whoever keeps a copy takes its own.
  ReceiverFirst(const value::Value& receiver, value::Args args) : count_(args.size() + 1) {
    std::memcpy(static_cast<void*>(&slots_[0]), static_cast<const void*>(&receiver), sizeof(value::Value));
    for (std::size_t i = 0; i < args.size(); ++i) new (&slots_[i + 1]) value::Value(args[i]);
  }
  ReceiverFirst(const ReceiverFirst&) = delete;
  ReceiverFirst& operator=(const ReceiverFirst&) = delete;
  ~ReceiverFirst() {
    for (std::size_t i = 1; i < count_; ++i)
      std::launder(reinterpret_cast<value::Value*>(&slots_[i]))->~Value();
  }
  value::Args span() const {
    return value::Args(std::launder(reinterpret_cast<const value::Value*>(&slots_[0])), count_);
  }

 private:
  struct alignas(value::Value) Slot {
    unsigned char bytes[sizeof(value::Value)];
  };
  Slot slots_[kInline];
  std::size_t count_;
};

// Calls the operation with the receiver first; a direct body is called in place.
void Call(const value::FunctionObject& operation, const value::Value& receiver, value::Args args,
          value::Results& results) {
  if (args.size() >= ReceiverFirst::kInline) {
    value::Values list;
    list.reserve(args.size() + 1);
    list.push_back(receiver);
    list.insert(list.end(), args.begin(), args.end());
    return value::CallKept(operation, list, results);
  }
  const ReceiverFirst call(receiver, args);
  if (operation.direct) return operation.direct(call.span(), results);
  value::CallKept(operation, call.span(), results);
}

}  // namespace

// A runtime object's operation found on its class chain is kept (what else the name answers, an own
// field of the object or nothing, takes the host's path, which reports it as a call does). While a
// kept operation runs, the call site keeps it: a call of the same site from inside it that finds the
// operation changed takes the host's path.
bool ScriptCall::CallRuntimeObject(const value::Table& object, value::Args args) {
  const value::FunctionObject* operation = kept_.Find(object, name_, nameHash_);
  if (!operation && running_ == 0) operation = kept_.Resolve(object, name_, nameHash_);
  if (!operation) return state_->CallOperation(callee_, name_, nameRef_, args, results_);
  results_.clear();
  struct Running {
    int& depth;
    explicit Running(int& d) : depth(++d) {}
    ~Running() { --depth; }
  } running(running_);
  try {
    Call(*operation, callee_, args, results_);
    return true;
  } catch (const std::exception& e) {
    results_.clear();
    services::LogError(std::string("script error: ") + e.what());
    return false;
  }
}

}  // namespace glimmora::script
