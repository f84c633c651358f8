/*
 * Implements both registries behind a page's RegisterCallback and CallbackFunction. The forms
 * taking only a value list split it into an index and the remaining arguments, then pass these to
 * the indexed forms. PageCallbacks checks the shared registry and picks the answer for an empty
 * index itself, while StrongCallbacks looks in its own list and trims what the function returns.
 */
#include "pages/shell/page_callbacks.h"

#include <optional>

#include "core/services/callback_registry.h"
#include "pages/shell/debug_bracket.h"
#include "runtime/runtime.h"

namespace glimmora::pages::shell {
namespace {

// No arguments and a first argument that is not an integer both give nullopt, which the callers
// turn into index 0.
std::optional<std::int64_t> IndexOf(const value::Values& args) {
  if (args.empty()) return std::nullopt;
  return args.front().asInteger();
}

value::Values Rest(const value::Values& args) {
  // The empty case is split off because begin() + 1 is invalid on an empty list.
  return args.empty() ? value::Values{} : value::Values(args.begin() + 1, args.end());
}

// Cuts the results to one: a function returning (a, b) answers a, and one returning nothing still
// answers nothing.
value::Values FirstAnswer(const value::FunctionPtr& function, const value::Values& args) {
  value::Values results = function->body(args);
  if (results.size() > 1) results.resize(1);
  return results;
}

}  // namespace

PageCallbacks::PageCallbacks(runtime::Runtime& runtime, EmptyIndex empty)
    : registry_(runtime.Get<core::CallbackRegistry>()), empty_(empty) {}

value::Values PageCallbacks::RegisterCallback(const value::Value& agent, const value::FunctionPtr& function) {
  const core::CallbackRegistry::Registration registration = registry_.RegisterCallback(function);
  return {agent, value::Value::integer(registration.index)};
}

value::Values PageCallbacks::CallbackFunction(std::int64_t index, const value::Values& args) {
  if (empty_ == EmptyIndex::NothingBracketed) {
    // The local object lives until the return expression has been evaluated, so the whole call,
    // including the answer for an empty index, runs inside the bracket.
    DebugBracket hooks;
    return Call(index, args);
  }
  return Call(index, args);
}

value::Values PageCallbacks::Call(std::int64_t index, const value::Values& args) {
  // Asked before the registry is called, so that the policy chosen at construction decides what an
  // empty index answers.
  if (!registry_.Holds(index))
    return empty_ == EmptyIndex::True ? value::Values{value::Value::boolean(true)} : value::Values{};
  return registry_.CallbackFunction(index, args);
}

value::Values PageCallbacks::CallbackFunction(const value::Values& args) {
  const std::optional<std::int64_t> index = IndexOf(args);
  return CallbackFunction(index.value_or(0), Rest(args));
}

value::Values StrongCallbacks::RegisterCallback(const value::Value& agent,
                                                const value::FunctionPtr& function) {
  // Nothing is filtered: the same function registered twice gets two indexes, and a null one takes
  // up a slot. Entries are not removed, so an index keeps its meaning for the life of the list.
  callbacks_.push_back(function);
  return {agent, value::Value::integer(static_cast<std::int64_t>(callbacks_.size()))};
}

value::Values StrongCallbacks::CallbackFunction(std::int64_t index, const value::Values& args) {
  DebugBracket hooks;
  // Indexes count from 1 and slots from 0: with three entries, index 3 reads slot 2, while 0 and 4
  // answer nothing. The lower bound also keeps index - 1 from going negative before the unsigned
  // cast.
  if (index < 1 || index > static_cast<std::int64_t>(callbacks_.size())) return {};
  const value::FunctionPtr& function = callbacks_[static_cast<std::size_t>(index - 1)];
  if (!function) return {};
  return FirstAnswer(function, args);
}

value::Values StrongCallbacks::CallbackFunction(const value::Values& args) {
  const std::optional<std::int64_t> index = IndexOf(args);
  return CallbackFunction(index.value_or(0), Rest(args));
}

}  // namespace glimmora::pages::shell
