// Making a RunPlan from the compiled links of an event's chain (run_plan.h says what it makes).
#include <algorithm>
#include <exception>
#include <limits>
#include <map>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "blueprint/graph/blueprint.h"
#include "blueprint/graph/run_plan.h"
#include "blueprint/graph/terminal_nodes.h"
#include "core/logging.h"

namespace glimmora::blueprint {
namespace {

// Where a pulled value goes: a slot of the consumer's pulled inputs, sized as _GetInput sizes them,
// and, for a pull through Update, the producer's output that is read.
struct PullTarget {
  value::Values* list;
  std::uint32_t slot, size;
  std::int64_t outputIndex;
};

void Place(const PullTarget& target, value::Value value) {
  if (target.list->size() != target.size) {
    target.list->clear();
    target.list->resize(target.size);
  }
  (*target.list)[target.slot] = std::move(value);
}

// A chain node without a compiled step, entered through its exec input (the step's data).
std::int64_t UpdateEntered(const PlanStep& step) {
  return step.node->Update(*static_cast<const std::int64_t*>(step.data)).value_or(0);
}

// A producer without a compiled step whose outputs are read in place.
std::int64_t UpdatePulled(const PlanStep& step) {
  step.node->Update();
  return 0;
}

// Any other producer: Update, then its output into the consumer's pulled inputs.
std::int64_t PullThroughUpdate(const PlanStep& step) {
  const auto& target = *static_cast<const PullTarget*>(step.data);
  step.node->Update();
  Place(target, step.node->GetOutputByIndex(target.outputIndex));
  return 0;
}

// A producer's output copied into the consumer's pulled inputs right after the producer ran.
std::int64_t CopyPulled(const PlanStep& step) {
  Place(*static_cast<const PullTarget*>(step.data), step.inputs[0].Read());
  return 0;
}

// The uid of the link on the node's exec output (0 for none), as the editor's trace records it.
std::int64_t ExecLinkUid(const BlueNode& node, std::int64_t output) {
  const value::TablePtr pin = node.execOutputs ? node.execOutputs->rawget(output).asTable() : nullptr;
  const value::TablePtr links = pin ? pin->rawget("links").asTable() : nullptr;
  const value::TablePtr end = links ? links->rawget(1).asTable() : nullptr;
  return end ? end->rawget("linkUid").asInteger().value_or(0) : 0;
}

// The operand of a producer's output (outputIndex from 1; any other index reads absent).
Operand OutputOf(BlueNode& producer, std::int64_t outputIndex) {
  return Operand::At(producer.outputResults,
                     outputIndex >= 1 ? static_cast<std::uint64_t>(outputIndex - 1) : Operand::kNoPosition);
}

}  // namespace

class RunPlanBuilder {
 public:
  RunPlanBuilder(RunPlan& plan, BluePrint& owner) : plan_(plan), owner_(owner) {}
  bool Build(const BlueNodePtr& event);

 private:
  // A step being made; its operands are positions in the plan's operand list until the plan is done.
  struct Pending {
    StepFunction run;
    BlueNode* node;
    std::uint32_t firstOperand;
    const void* data;
    double number;
  };
  // A consumer's input read in place from a producer's outputs, and the step position right after the
  // producer ran, where a copy goes when a later step could change that output before the consumer.
  struct Capture {
    BlueNode* producer;
    std::uint32_t slot;
    std::size_t after;
    bool copy = false;
  };
  struct Mark {
    std::size_t steps, operands, constants, data;
  };

  std::int32_t BlockOf(BlueNode& node, std::int64_t execIndex);
  void LinkSuccessors(std::size_t block);
  // True when the node runs from its compiled step.
  bool EmitChainNode(BlueNode& node, std::int64_t execIndex);
  // Emits the node's pulls and asks it for its step; false (nothing emitted) when it has none.
  bool EmitCompiledStep(BlueNode& node, std::int64_t execIndex);
  // Emits the pulls of a consumer and answers its operands (by argId - 1).
  std::vector<Operand> EmitPulls(BlueNode& consumer);
  void EmitPull(BlueNode& consumer, const BlueNode::Pull& pull, std::vector<Operand>& operands,
                std::vector<Capture>& captures);
  void InsertCopies(BlueNode& consumer, std::vector<Operand>& operands, const std::vector<Capture>& captures);
  // `opaque`: the step may do anything (it runs a node through Update).
  void Emit(StepFunction run, BlueNode& node, std::span<const Operand> operands, const void* data,
            bool opaque, double number = 0.0);
  std::uint32_t AddOperands(std::span<const Operand> operands);
  Operand Constant(const value::Value& value);
  const void* Keep(std::shared_ptr<const void> data);
  // Whether the plan may run the node: a node of the owner, or a terminal producer of none.
  bool Admit(const BlueNode& node);
  void Hold(BlueNode& node);
  Mark MarkNow() const;
  void Rollback(const Mark& mark);
  void Finish();

  RunPlan& plan_;
  BluePrint& owner_;
  std::vector<Pending> pending_;
  std::vector<std::vector<Capture>*> live_;  // the captures of the consumers whose pulls are being made
  std::vector<const BlueNode*> path_;        // the nodes whose pulls are being made
  std::map<std::pair<const BlueNode*, std::int64_t>, std::int32_t> blockOf_;
  std::set<const BlueNode*> held_;
  bool failed_ = false;
};

std::shared_ptr<const RunPlan> RunPlan::Make(const BlueNodePtr& event, BluePrint& owner) {
  if (!event) return nullptr;
  auto plan = std::make_shared<RunPlan>();
  try {
    RunPlanBuilder builder(*plan, owner);
    if (!builder.Build(event)) return nullptr;
  } catch (const std::exception& e) {
    core::ERROR("[RunPlan] the chain of " + event->GetName() + " runs without a plan: " + e.what());
    return nullptr;
  }
  return plan;
}

bool RunPlanBuilder::Build(const BlueNodePtr& event) {
  if (!Admit(*event)) return false;
  plan_.event_ = event;
  Hold(*event);
  plan_.blocks_.push_back({event.get(), 0, 0, 0, 0, false});
  for (std::size_t at = 0; at < plan_.blocks_.size() && !failed_; ++at) LinkSuccessors(at);
  if (failed_) return false;
  Finish();
  return true;
}

void RunPlanBuilder::LinkSuccessors(std::size_t block) {
  const BlueNode& node = *plan_.blocks_[block].node;
  std::vector<std::int32_t> next(node.SuccessorCount(), -1);
  std::vector<std::int64_t> links(next.size(), 0);
  for (std::size_t output = 1; output <= next.size() && !failed_; ++output) {
    if (const BlueNode::Successor successor = node.NextAfter(static_cast<std::int64_t>(output));
        successor.node)
      next[output - 1] = BlockOf(*successor.node, successor.execIndex);
    links[output - 1] = ExecLinkUid(node, static_cast<std::int64_t>(output));
  }
  plan_.blocks_[block].firstNext = static_cast<std::uint32_t>(plan_.next_.size());
  plan_.blocks_[block].nextCount = static_cast<std::uint32_t>(next.size());
  plan_.next_.insert(plan_.next_.end(), next.begin(), next.end());
  plan_.nextLink_.insert(plan_.nextLink_.end(), links.begin(), links.end());
}

std::int32_t RunPlanBuilder::BlockOf(BlueNode& node, std::int64_t execIndex) {
  if (auto known = blockOf_.find({&node, execIndex}); known != blockOf_.end()) return known->second;
  if (!Admit(node)) return -1;
  const auto first = static_cast<std::uint32_t>(pending_.size());
  const bool ownStep = EmitChainNode(node, execIndex);
  const auto index = static_cast<std::int32_t>(plan_.blocks_.size());
  plan_.blocks_.push_back({&node, first, static_cast<std::uint32_t>(pending_.size()), 0, 0, ownStep});
  blockOf_[{&node, execIndex}] = index;
  return index;
}

bool RunPlanBuilder::EmitChainNode(BlueNode& node, std::int64_t execIndex) {
  path_.push_back(&node);
  const bool ownStep = node.OutputsInPlace() && EmitCompiledStep(node, execIndex);
  if (!ownStep) Emit(UpdateEntered, node, {}, Keep(std::make_shared<const std::int64_t>(execIndex)), true);
  path_.pop_back();
  return ownStep;
}

bool RunPlanBuilder::EmitCompiledStep(BlueNode& node, std::int64_t execIndex) {
  const Mark mark = MarkNow();
  const std::vector<Operand> operands = EmitPulls(node);
  const CompiledStep compiled =
      node._OnCompileStep(StepInputs(owner_, execIndex, operands, plan_.constants_));
  if (!compiled.run) {
    Rollback(mark);
    return false;
  }
  Emit(compiled.run, node, operands, Keep(compiled.data), false, compiled.number);
  return true;
}

std::vector<Operand> RunPlanBuilder::EmitPulls(BlueNode& consumer) {
  // Every declared input has an operand, so that steps read their inputs without a check.
  const std::size_t count =
      std::max(consumer.InputSlotCount(), consumer.PinInfos(blueprint_defined::PIN_DATA_INPUT).size());
  std::vector<Operand> operands(count, Operand::At(plan_.constants_, Operand::kNoPosition));
  std::vector<Capture> captures;
  live_.push_back(&captures);
  for (const BlueNode::Pull& pull : consumer.CompiledPulls()) {
    EmitPull(consumer, pull, operands, captures);
    if (failed_) break;
  }
  live_.pop_back();
  InsertCopies(consumer, operands, captures);
  return operands;
}

void RunPlanBuilder::EmitPull(BlueNode& consumer, const BlueNode::Pull& pull, std::vector<Operand>& operands,
                              std::vector<Capture>& captures) {
  BlueNode& producer = *pull.producer;
  const auto slot = static_cast<std::uint32_t>(pull.slot);
  if (const auto* constant = dynamic_cast<const ConstantNode*>(&producer);
      constant && !constant->literal.isAbsent()) {
    operands[slot] = Constant(constant->literal);
    return;
  }
  if (!Admit(producer)) return;
  if (!producer.OutputsInPlace()) {
    const auto size = static_cast<std::uint32_t>(consumer.InputSlotCount());
    const void* target = Keep(
        std::make_shared<const PullTarget>(PullTarget{&consumer.inputArgs, slot, size, pull.outputIndex}));
    Emit(PullThroughUpdate, producer, {}, target, true);
    operands[slot] = Operand::At(consumer.inputArgs, slot);
    return;
  }
  if (!producer._SkipUpdateAsInput()) {
    if (std::find(path_.begin(), path_.end(), &producer) != path_.end()) {
      failed_ = true;  // linked back to itself by hand: left to the dynamic way
      return;
    }
    path_.push_back(&producer);
    if (!EmitCompiledStep(producer, 0)) Emit(UpdatePulled, producer, {}, nullptr, true);
    path_.pop_back();
  }
  operands[slot] = OutputOf(producer, pull.outputIndex);
  captures.push_back({&producer, slot, pending_.size()});
}

void RunPlanBuilder::InsertCopies(BlueNode& consumer, std::vector<Operand>& operands,
                                  const std::vector<Capture>& captures) {
  // From the last to the first, so that each insertion leaves the positions still to come in place.
  for (auto capture = captures.rbegin(); capture != captures.rend(); ++capture) {
    if (!capture->copy) continue;
    const auto size = static_cast<std::uint32_t>(consumer.InputSlotCount());
    const void* target =
        Keep(std::make_shared<const PullTarget>(PullTarget{&consumer.inputArgs, capture->slot, size, 0}));
    const std::uint32_t source = AddOperands(std::span<const Operand>(&operands[capture->slot], 1));
    pending_.insert(pending_.begin() + static_cast<std::ptrdiff_t>(capture->after),
                    Pending{CopyPulled, &consumer, source, target, 0.0});
    operands[capture->slot] = Operand::At(consumer.inputArgs, capture->slot);
  }
}

void RunPlanBuilder::Emit(StepFunction run, BlueNode& node, std::span<const Operand> operands,
                          const void* data, bool opaque, double number) {
  for (std::vector<Capture>* captures : live_)
    for (Capture& capture : *captures)
      if (opaque || capture.producer == &node) capture.copy = true;
  Hold(node);
  const std::uint32_t first = AddOperands(operands);
  pending_.push_back({run, &node, first, data, number});
  if (pending_.size() > RunPlan::kMaxSteps) failed_ = true;
}

std::uint32_t RunPlanBuilder::AddOperands(std::span<const Operand> operands) {
  const auto first = static_cast<std::uint32_t>(plan_.operands_.size());
  plan_.operands_.insert(plan_.operands_.end(), operands.begin(), operands.end());
  return first;
}

Operand RunPlanBuilder::Constant(const value::Value& value) {
  plan_.constants_.push_back(value);
  return Operand::At(plan_.constants_, plan_.constants_.size() - 1);
}

const void* RunPlanBuilder::Keep(std::shared_ptr<const void> data) {
  if (!data) return nullptr;
  plan_.data_.push_back(std::move(data));
  return plan_.data_.back().get();
}

bool RunPlanBuilder::Admit(const BlueNode& node) {
  const std::shared_ptr<BluePrint> graph = node.GetGraph();
  if (graph.get() == &owner_ || (!graph && dynamic_cast<const ConstantNode*>(&node))) return true;
  failed_ = true;
  return false;
}

void RunPlanBuilder::Hold(BlueNode& node) {
  if (held_.insert(&node).second)
    plan_.held_.push_back(std::static_pointer_cast<BlueNode>(node.shared_from_this()));
}

RunPlanBuilder::Mark RunPlanBuilder::MarkNow() const {
  return {pending_.size(), plan_.operands_.size(), plan_.constants_.size(), plan_.data_.size()};
}

void RunPlanBuilder::Rollback(const Mark& mark) {
  pending_.resize(mark.steps);
  plan_.operands_.resize(mark.operands);
  plan_.constants_.resize(mark.constants);
  plan_.data_.resize(mark.data);
}

void RunPlanBuilder::Finish() {
  plan_.steps_.reserve(pending_.size());
  for (const Pending& step : pending_)
    plan_.steps_.push_back(
        {step.run, step.node, plan_.operands_.data() + step.firstOperand, step.data, step.number});
}

}  // namespace glimmora::blueprint
