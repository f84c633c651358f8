#pragma once
// The compiled form of a node's run step: what a run plan (run_plan.h) calls in place of Update.
//
// A compiled input is an Operand: a position in a value list that lives as long as the plan (a
// producer's outputResults, the consumer's pulled inputArgs, the plan's folded constants). It is read
// through the list each time, so the list may grow, shrink or be cleared between runs; a position past
// its end reads absent, as an input without producer does.
//
// A node class offers a compiled step by answering one from BlueNode::_OnCompileStep. By doing so it
// promises what the plan relies on:
// - the node runs through the base Update, skip rule and GetOutputByIndex (its outputs are its
//   outputResults, read in place by its consumers; OutputsInPlace answers true);
// - its step does what Update would do after the pulls (_OnUpdateInto and _OnNextBranch) and answers
//   the branch as a number; it reads only its inputs and writes only its own outputs and its own
//   state, besides what it acts on outside the graph's nodes (a member of the blueprint, a scene node);
// - its hooks never read inputArgs: a node run from its step keeps no copy of its inputs there.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>

#include "value/value.h"

namespace glimmora::blueprint {

class BlueNode;
class BluePrint;

struct Operand {
  const value::Values* list;
  std::uint32_t offset;  // of the value in the list, in bytes (so that a read divides nothing)

  // The operand of a list's position `index` (past kNoPosition: never present).
  static constexpr std::uint32_t kNoPosition =
      std::numeric_limits<std::uint32_t>::max() / sizeof(value::Value);
  static Operand At(const value::Values& list, std::uint64_t index) {
    const std::uint64_t position = index < kNoPosition ? index : kNoPosition;
    return {&list, static_cast<std::uint32_t>(position * sizeof(value::Value))};
  }

  // The value, or null when the list is shorter.
  const value::Value* Find() const {
    const auto* first = reinterpret_cast<const char*>(list->data());
    const auto* last = reinterpret_cast<const char*>(std::to_address(list->end()));
    return offset < static_cast<std::size_t>(last - first)
               ? reinterpret_cast<const value::Value*>(first + offset)
               : nullptr;
  }
  const value::Value& Read() const {
    const value::Value* value = Find();
    return value ? *value : value::Nil();
  }
  // Typed reads of the value: a number (integers as numbers, anything else 0) and its truth.
  double Number() const {
    const value::Value* value = Find();
    return value ? NumberOf(*value) : 0.0;
  }
  bool Truthy() const {
    const value::Value* value = Find();
    return value && value->truthy();
  }

  static double NumberOf(const value::Value& value) {
    if (const double* number = value.as<double>()) return *number;
    if (const std::int64_t* integer = value.as<std::int64_t>()) return static_cast<double>(*integer);
    return 0.0;
  }
};

struct PlanStep;
// A step's run: the exec output to continue with, 0 or less to end the chain (a branch of none is 0).
// Only the last step of a chain node's block answers for the chain; the steps before it answer 0.
using StepFunction = std::int64_t (*)(const PlanStep& step);

struct PlanStep {
  StepFunction run;
  BlueNode* node;         // the node the step runs (held by the plan)
  const Operand* inputs;  // by argId - 1, one for each of the node's declared data inputs at least
  const void* data;       // what the node prepared for its step (held by the plan), or null
  double number;          // a number the node folded into its step (an input known at compile time)

  // The operand of a declared input (argId from 1 to the node's count of data-input pin infos).
  const Operand& In(std::int64_t argId) const { return inputs[argId - 1]; }
};

// What a node answers for its compiled step: the function (null: the node runs through Update) and
// what it prepared for it, which the plan keeps and hands to every call as PlanStep::data.
struct CompiledStep {
  StepFunction run = nullptr;
  std::shared_ptr<const void> data;
  double number = 0.0;
};

// What a node sees when its step is made: the blueprint whose plan it is, the exec input the node is
// entered through (0 for a pulled producer), and which inputs are constants folded at compile time.
class StepInputs {
 public:
  StepInputs(BluePrint& owner, std::int64_t execIndex, std::span<const Operand> operands,
             const value::Values& constants)
      : owner_(owner), execIndex_(execIndex), operands_(operands), constants_(constants) {}

  BluePrint& Owner() const { return owner_; }
  std::int64_t ExecIndex() const { return execIndex_; }
  // The folded constant of an input; null for an input read at run time.
  const value::Value* Constant(std::int64_t argId) const {
    if (argId < 1 || static_cast<size_t>(argId) > operands_.size()) return &value::Nil();
    const Operand& operand = operands_[static_cast<size_t>(argId - 1)];
    return operand.list == &constants_ ? &operand.Read() : nullptr;
  }
  // The number a constant input reads as (Operand::Number); none for an input read at run time.
  std::optional<double> ConstantNumber(std::int64_t argId) const {
    const value::Value* constant = Constant(argId);
    return constant ? std::optional<double>(Operand::NumberOf(*constant)) : std::nullopt;
  }

 private:
  BluePrint& owner_;
  std::int64_t execIndex_;
  std::span<const Operand> operands_;
  const value::Values& constants_;
};

}  // namespace glimmora::blueprint
