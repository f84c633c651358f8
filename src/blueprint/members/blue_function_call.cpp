// BlueFunction: compiling, running and calling a function graph.
#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/editor_mode.h"
#include "blueprint/core/type_queries.h"
#include "blueprint/graph/run_plan.h"
#include "blueprint/members/blue_function.h"
#include "blueprint/members/debug_yield.h"
#include "blueprint/members/function_terminal_nodes.h"
#include "blueprint/variable/blue_variable_info.h"
#include "core/logging.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {
namespace {

BlueRtti& Registry(const BluePrint& graph) {
  return graph.OwnRuntime().Get<BlueRtti>();
}

// GetFunctionOutput answers a reference, so the empty result must outlive the call; one static
// list serves all functions.
const value::Values& NoOutputs() {
  static const value::Values none;
  return none;
}

// Only a branch of 1 or more leads on; an absent one, 0 or a negative number ends the chain.
bool Ended(const BlueNode::Branch& branch) {
  return !branch || *branch <= 0;
}

// A local's value for a new call: lists are made again element by element, so that a list changed in
// place during one call does not carry over; plain values are values already.
value::Value Fresh(BlueRtti& registry, const value::Value& rtti, const value::Value& initial) {
  const value::Table* list = initial.tablePointer();
  if (!list) return initial;
  // A table that is not a list is duplicated whole, by its own type rather than by an element
  // type.
  if (!AnswerIsArray(rtti).value_or(false)) return registry.Dup(rtti, initial);
  value::TablePtr copy = value::Table::Make();
  const value::Value element = ElementTypeOf(rtti);
  for (std::int64_t i = 1; i <= list->length(); ++i) copy->rawset(i, registry.Dup(element, list->rawget(i)));
  return value::Value(copy);
}

}  // namespace

// `format` must hold two "%s": the function's name fills the first, the variable's the second, and
// a missing one would make replace throw. With "Open" and "count" the text reads "function Open
// local variable count value is nil". The answer is always false, so that MakeLocals can return it
// directly.
bool BlueFunction::FailLocal(const std::string& format, const std::string& variable) {
  compileFlag = false;
  std::string text = format;
  text.replace(text.find("%s"), 2, funcName);
  text.replace(text.find("%s"), 2, variable);
  errorMessage = text;
  core::ERROR(text);
  return false;
}

// Values of the previous compile are cleared by their old names first; otherwise a renamed or
// deleted variable would stay readable in the graph.
bool BlueFunction::MakeLocals() {
  for (const Local& local : locals_) rawset(local.name, value::Value());
  locals_.clear();
  BlueRtti& registry = Registry(*this);
  for (const auto& [key, entry] : *bluePrintVariableList) {
    auto variable = std::dynamic_pointer_cast<BlueVariableInfo>(entry.asTable());
    if (!variable) continue;
    const value::Value rtti = variable->GetRtti();
    value::Value initial;
    if (AnswerIsArray(rtti).value_or(false)) {
      value::TablePtr list = value::Table::Make();
      const value::Value element = ElementTypeOf(rtti);
      if (value::TablePtr items = variable->GetDefault().asTable())
        for (std::int64_t i = 1; i <= items->length(); ++i) {
          const value::Value item = items->rawget(i);
          // A list item may be a table that carries its value under "value", or the value itself.
          value::Value made = registry.Create(element, item.isTable() ? item.asTable()->get("value") : item);
          if (made.isAbsent())
            return FailLocal("function %s local variable(array) %s value is nil", variable->GetDisplayName());
          list->push(made);
        }
      initial = value::Value(list);
    } else {
      initial = registry.Create(rtti, variable->GetDefault());
      if (initial.isAbsent())
        return FailLocal("function %s local variable %s value is nil", variable->GetDisplayName());
    }
    rawset(variable->GetName(), initial);
    // The graph reads the value by name, while locals_ keeps the type and initial value from which
    // RestoreLocals makes each call's copy.
    locals_.push_back({variable->GetName(), rtti, initial});
  }
  return true;
}

bool BlueFunction::CompileCode() {
  core::WARNING("starting to compile bluefunction");
  // Cleared before any step can fail, so a function whose compile breaks off cannot be called with
  // its earlier chain.
  compiled_ = false;
  _PreCompileCode();
  // Every compile starts from no compiled links, in and out of the editor, so that a compile after a
  // failed one (or after an edit) follows the graph as it is now.
  for (const auto& [uid, entry] : *bluePrintNodeList)
    if (auto node = std::dynamic_pointer_cast<BlueNode>(entry.asTable())) node->ClearCompiled();
  auto output = std::dynamic_pointer_cast<FunctionOutputNode>(NodeOf(endNodeUid));
  if (output) output->TakeLiteralsAsResults();
  if (!MakeLocals()) return false;
  BlueNodePtr input = NodeOf(startNodeUid);
  // A function without its input node fails here too. The flag is tested besides the answer, so an
  // error flagged during the walk also counts.
  const bool chained = input && _DoExecDependency(input, "");
  if (!chained || !compileFlag) {
    compileFlag = false;
    core::ERROR("[CompileCode] fail to _DoExecDependency of BlueFunction " + funcName);
  } else {
    compiled_ = true;
  }
  _isModify = false;
  core::WARNING("finish compiling !");
  return compileFlag;
}

void BlueFunction::RestoreLocals() {
  BlueRtti& registry = Registry(*this);
  for (const Local& local : locals_) rawset(local.name, Fresh(registry, local.rtti, local.initial));
}

// Needs both Run and a successful compile. Recursion is refused because the locals and node
// outputs exist once per function, and an inner call would overwrite the outer one's.
bool BlueFunction::_OnUpdate(const value::Values& args) {
  if (!IsCallable()) {
    core::ERROR("BlueFunction " + funcName + " is called while it does not run");
    return false;
  }
  if (inCall_) {
    core::ERROR("BlueFunction " + funcName +
                " is called again from inside its own call; the call is refused");
    return false;
  }
  BlueNodePtr input = NodeOf(startNodeUid);
  if (!input) return false;
  inCall_ = true;
  // Clears the flag on every way out, also when a node throws; otherwise each later call would be
  // refused as a nested one.
  struct Leave {
    bool& flag;
    ~Leave() { flag = false; }
  } leave{inCall_};
  // Without the reset, locals and node states carry over from one call to the next.
  if (isNeedReset) {
    RestoreLocals();
    for (const auto& [uid, entry] : *bluePrintNodeList)
      if (auto node = std::dynamic_pointer_cast<BlueNode>(entry.asTable())) node->Reset();
  }
  if (IsEditorMode()) BlueDebugYield(OwnRuntime(), *input);
  // Set after the resets, so that the input node's Reset cannot undo the arguments.
  input->outputResults = args;
  BlueNode* current = input.get();
  BlueNode::Branch branch = input->_OnNextBranch();
  const bool trace = IsEditorMode();
  for (std::int64_t steps = 0; !Ended(branch); ++steps) {
    // Bounds a chain that loops back on itself. With a limit of 3, three nodes would run and the
    // fourth would not be entered.
    if (steps == RunPlan::kMaxChainSteps) {
      core::ERROR("the exec chain of function " + funcName + " does not end");
      break;
    }
    const BlueNode::Successor next = current->NextAfter(*branch);
    if (!next.node) break;
    // Traced while `current` is still the node being left, since the link starts there.
    if (trace) TraceExecLink(*current, *branch);
    branch = next.node->Update(next.execIndex);
    current = next.node;
  }
  execLinkList.clear();
  return true;
}

const value::Values& BlueFunction::GetFunctionOutput() const {
  BlueNodePtr output = NodeOf(endNodeUid);
  return output ? output->outputResults : NoOutputs();
}

// Running alone does not make the function callable; IsCallable also asks for a successful
// compile.
void BlueFunction::Run() {
  isrunning = true;
  if (!global_) _SaveRefNodeStatus();
}

// The flag falls first, so a call that arrives while the nodes are stopping is already refused.
void BlueFunction::Stop() {
  isrunning = false;
  execLinkList.clear();
  if (!global_) _ClearRefNodeStatus();
  for (const auto& [uid, entry] : *bluePrintNodeList)
    if (auto node = std::dynamic_pointer_cast<BlueNode>(entry.asTable())) node->Stop();
}

void BlueFunction::Reset() {
  if (global_) return;
  for (const auto& [uid, entry] : *bluePrintNodeList)
    if (auto node = std::dynamic_pointer_cast<BlueNode>(entry.asTable())) node->Reset();
  _ResetRefNodeStatus();
}

}  // namespace glimmora::blueprint
