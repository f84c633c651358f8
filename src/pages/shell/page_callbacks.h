#pragma once
// The callback registry of a page entry: RegisterCallback and CallbackFunction as a page offers them
// to its services and scripts.
//
// PageCallbacks stores its functions in the runtime's core::CallbackRegistry (what g_callbackhandle
// reaches): RegisterCallback(function) answers the page's `_Agent` and the index (from 1, never given
// twice); the registry holds each function weakly, so a function its owner dropped leaves its index
// empty. CallbackFunction(index, ...) answers the function's answer; an empty index, or one never
// handed out, answers by the registry's setting: true (the pages' own registry), or nothing and the
// call bracketed by the debug hooks (the avatar test entries').
//
// StrongCallbacks holds its functions itself, in a plain list: RegisterCallback answers `_Agent` and
// the list's new length; CallbackFunction runs between the debug hooks and answers the function's
// answer, or nothing for an index outside the list.
#include <cstdint>
#include <vector>

#include "core/core_fwd.h"
#include "runtime/runtime_fwd.h"
#include "value/function.h"
#include "value/value.h"

namespace glimmora::pages::shell {

class PageCallbacks {
 public:
  enum class EmptyIndex : std::uint8_t {
    True,             // an empty index answers true
    NothingBracketed  // an empty index answers nothing; every call runs between the debug hooks
  };

  PageCallbacks(runtime::Runtime& runtime, EmptyIndex empty = EmptyIndex::True);

  // {agent, index}; the function is held weakly.
  value::Values RegisterCallback(const value::Value& agent, const value::FunctionPtr& function);
  value::Values CallbackFunction(std::int64_t index, const value::Values& args);
  // As a page's operation: (index, ...); a first argument that is no integer answers as an empty index.
  value::Values CallbackFunction(const value::Values& args);

 private:
  value::Values Call(std::int64_t index, const value::Values& args);

  core::CallbackRegistry& registry_;
  EmptyIndex empty_;
};

class StrongCallbacks {
 public:
  // {agent, length}; the list keeps the function.
  value::Values RegisterCallback(const value::Value& agent, const value::FunctionPtr& function);
  value::Values CallbackFunction(std::int64_t index, const value::Values& args);
  value::Values CallbackFunction(const value::Values& args);
  std::size_t Size() const { return callbacks_.size(); }

 private:
  std::vector<value::FunctionPtr> callbacks_;
};

}  // namespace glimmora::pages::shell
