/*
 * Binds a node to its class and graph, records its compiled links and runs it.
 * SetDependencyInputsNode and setExecOutput fill maps that own the neighbouring nodes, and beside
 * them compact vectors of raw pointers that the run reads. Update pulls the producers, runs the
 * node's hook into outputResults and answers the exec output to follow. A change to the links is
 * reported to the graph, whose plans depend on them. Stop and Reset drop the values of a run,
 * while ClearCompiled drops the links.
 */
#include "blueprint/graph/blue_node.h"

#include "blueprint/core/editor_mode.h"
#include "blueprint/graph/blue_debug.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/graph/node_classes.h"
#include "blueprint/graph/pin_records.h"
#include "blueprint/utility/blue_utility.h"
#include "core/logging.h"
#include "core/types/script_types.h"
#include "runtime/runtime.h"
#include "value/error.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

constexpr std::int64_t kPinTypes[] = {blueprint_defined::PIN_DATA_INPUT, blueprint_defined::PIN_DATA_OUTPUT,
                                      blueprint_defined::PIN_EXEC_INPUT, blueprint_defined::PIN_EXEC_OUTPUT};

// The results may be unset when a compile fails; an unset one is logged as the text of a nil
// value.
std::string TextOf(const std::optional<std::string>& text) {
  return text ? *text : value::ToText(value::Value());
}

}  // namespace

runtime::Runtime& BlueNode::OwnRuntime() const {
  if (std::shared_ptr<BluePrint> graph = GetGraph()) return graph->OwnRuntime();
  return runtime::Current();
}

BlueNode::~BlueNode() = default;

// cls must not be null, since needDelay is read from it at once. With a graph the node takes the
// next uid from the graph's counter; without one it gets -1.
void BlueNode::Attach(std::shared_ptr<const BlueNodeClass> cls, const std::shared_ptr<BluePrint>& graph) {
  class_ = std::move(cls);
  graph_ = graph;
  uid = graph ? graph->_NextID() : -1;
  needDelay = class_->needDelay;
  inputs = value::Table::Make();
  outputs = value::Table::Make();
  execInputs = value::Table::Make();
  execOutputs = value::Table::Make();
}

// Hands out the node's own list, not a copy, so changes to it reach the node.
value::TablePtr BlueNode::PinList(std::int64_t pinType) const {
  switch (pinType) {
    case blueprint_defined::PIN_DATA_INPUT:
      return inputs;
    case blueprint_defined::PIN_DATA_OUTPUT:
      return outputs;
    case blueprint_defined::PIN_EXEC_INPUT:
      return execInputs;
    case blueprint_defined::PIN_EXEC_OUTPUT:
      return execOutputs;
    default:
      return nullptr;
  }
}

value::Value BlueNode::GetPinRtti(const value::Table& pin) const {
  return GetPinInfoByPin(pin).rtti;
}

// Goes by the record's pinType and argId alone: the first selects the info map, the second the
// entry in it.
const PinInfo* BlueNode::FindPinInfo(const value::Table& pin) const {
  const PinInfoMap& infos = PinInfos(IntField(pin, "pinType"));
  auto found = infos.find(IntField(pin, "argId"));
  return found == infos.end() ? nullptr : found->second.get();
}

const PinInfo& BlueNode::GetPinInfoByPin(const value::Table& pin) const {
  if (const PinInfo* info = FindPinInfo(pin)) return *info;
  const std::int64_t argId = IntField(pin, "argId"), pinType = IntField(pin, "pinType");
  throw value::Error("GetPinInfoByPin " + std::to_string(argId) + "," + std::to_string(pinType) +
                     " is not my own pin");
}

// A pin's uid says nothing about its list, so all four lists are searched in turn. Use
// GetPinByInfo when the info is known, as it indexes the list directly.
value::TablePtr BlueNode::GetPinByPinId(std::int64_t pinId) const {
  for (std::int64_t pinType : kPinTypes)
    if (value::TablePtr list = PinList(pinType))
      for (std::int64_t i = 1; i <= list->length(); ++i)
        if (value::TablePtr pin = list->rawget(i).asTable(); pin && IntField(*pin, "uid") == pinId)
          return pin;
  throw value::Error("GetPinByPinId " + std::to_string(pinId) + " is not my own pin");
}

value::TablePtr BlueNode::GetPinByInfo(const PinInfo& info) const {
  value::TablePtr list = PinList(info.pinType);
  if (!list) throw value::Error("GetPinByInfo pinType not support " + std::to_string(info.pinType));
  // A pin's position in its list is its argId, so no search is needed.
  value::TablePtr pin = list->rawget(info.argId).asTable();
  if (!pin) throw value::Error("GetPinByInfo pin not found");
  return pin;
}

const PinInfo& BlueNode::GetPinInfoByPinId(std::int64_t pinId) const {
  return GetPinInfoByPin(*GetPinByPinId(pinId));
}

void BlueNode::SetPinRtti(const value::Table& pin, const value::Value& rtti) {
  const PinInfo& info = GetPinInfoByPin(pin);
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  // Just a pin still typed as any, or as an array of any, takes a new type. Once it has a concrete
  // one, further calls end here and _AdjustRtti is not run.
  if (info.rtti != value::Value(c.AnyType) && info.rtti != value::Value(c.AnyArrayType)) return;
  const_cast<PinInfo&>(info).rtti = rtti;
  _AdjustRtti();
}

bool BlueNode::Compile() {
  if (!_OnCompile()) {
    core::ERROR("Compile Error\nCompile Result:" + TextOf(compileResult) +
                "\nCheck Result:" + TextOf(checkResult));
    return false;
  }
  if (IsEditorMode()) modifyMessage.reset();
  const bool wasNeeded = isNeedUpdate;
  // A link on an exec input means that a chain runs this node, so consumers must read its kept
  // outputs instead of running it again. The loop can clear the flag but never sets it.
  for (std::int64_t i = 1; i <= execInputs->length(); ++i)
    if (value::TablePtr pin = execInputs->rawget(i).asTable())
      if (value::TablePtr links = pin->rawget("links").asTable(); links && links->length() > 0)
        isNeedUpdate = false;
  if (wasNeeded != isNeedUpdate) CompiledLinksChanged();  // the skip rule the plans took changed
  return true;
}

// Messages gather in checkResult, one per line, and the whole text so far is logged on each call.
void BlueNode::AppendCompileResult(const std::string& text) {
  checkResult = checkResult ? *checkResult + "\n" + text : text;
  core::ERROR("[Compile] Node[" + std::to_string(uid) + " " + GetName() + "]:" + *checkResult);
}

void BlueNode::SetDependencyInputsNode(std::int64_t argId, BlueNodePtr producer, std::int64_t outputIndex) {
  if (IsEditorMode() && dependInputs.count(argId))
    core::WARNING("node(id:" + std::to_string(uid) + ",name:" + GetName() + ") input " +
                  std::to_string(argId) + " changed");
  // A second producer for the same argId replaces the first. The pulls are rebuilt before the
  // graph is told, so they already match the map by then.
  dependInputs[argId] = {std::move(producer), outputIndex};
  RebuildPulls();
  CompiledLinksChanged();
}

void BlueNode::CompiledLinksChanged() const {
  if (std::shared_ptr<BluePrint> graph = graph_.lock()) graph->CompiledLinksChanged();
}

// Producers at argIds 1 and 3 give slots 0 and 2 and an input count of 3. The map runs in
// ascending argId order, so the last count written is the highest.
void BlueNode::RebuildPulls() {
  pulls_.clear();
  inputCount_ = 0;
  for (const auto& [argId, producer] : dependInputs) {
    // An argId below 1 has no slot, and a null producer has nothing to pull.
    if (argId < 1 || !producer.first) continue;
    pulls_.push_back({static_cast<size_t>(argId - 1), producer.first.get(), producer.second});
    inputCount_ = static_cast<size_t>(argId);
  }
}

void BlueNode::setExecOutput(std::int64_t outputArgId, BlueNodePtr nextNode,
                             std::int64_t nextExecInputArgId) {
  // Output 3 on an empty vector grows it to three and fills index 2; outputs 1 and 2 then lead
  // nowhere. An output below 1 is kept in the maps alone, and NextAfter answers nothing for it.
  if (outputArgId >= 1) {
    if (successors_.size() < static_cast<size_t>(outputArgId))
      successors_.resize(static_cast<size_t>(outputArgId));
    // Takes the raw pointer before nextNode is moved into nextExecNodes below, which keeps the
    // node alive.
    successors_[static_cast<size_t>(outputArgId - 1)] = {nextNode.get(), nextExecInputArgId};
  }
  nextExecNodes[outputArgId] = std::move(nextNode);
  nextExecIndex[outputArgId] = nextExecInputArgId;
  // Counts calls, so setting the same output twice counts twice; the skip rule just asks whether
  // it is zero.
  ++nextExecNum;
  CompiledLinksChanged();
}

void BlueNode::ClearCompiled() {
  dependInputs.clear();
  nextExecNodes.clear();
  nextExecIndex.clear();
  nextExecNum = 0;
  pulls_.clear();
  inputCount_ = 0;
  successors_.clear();
  CompiledLinksChanged();
}

// These nodes run from an event or an exec chain. A pull must not run them a second time; the
// consumer reads the outputs they last kept.
bool BlueNode::_SkipUpdateAsInput() const {
  return class_->nodeType == blueprint_defined::EVENT_FUNCTION_NODE ||
         class_->nodeType == blueprint_defined::CUSTOM_EVENT_NODE || nextExecNum != 0 || !isNeedUpdate;
}

BlueNode::Branch BlueNode::Update(std::optional<std::int64_t> execIdx) {
  // No execIdx means a consumer is pulling, and the skip rule applies to that case alone. A
  // skipped node keeps its outputResults.
  if (!execIdx && _SkipUpdateAsInput()) return std::nullopt;
  // Pulled before the breakpoint, so the debugger finds this run's values in inputArgs.
  _GetInput();
  if (debugStatus) BlueDebugYield(*this);
  _OnUpdateInto(inputArgs, outputResults);
  return _OnNextBranch();
}

const value::Values& BlueNode::_GetInput() {
  // The same slots are written on every run, so the list keeps its storage (no gap is ever filled).
  if (inputArgs.size() != inputCount_) {
    // Reached when the links changed or when Stop or Reset emptied the list.
    inputArgs.clear();
    inputArgs.resize(inputCount_);
  }
  for (const Pull& pull : pulls_) {
    // Called without an execIdx, so the producer's skip rule applies. The branch it answers is
    // ignored, as a pull follows no exec output. A producer feeding two inputs is updated twice.
    pull.producer->Update();
    inputArgs[pull.slot] = pull.producer->GetOutputByIndex(pull.outputIndex);
  }
  return inputArgs;
}

// The index is 1-based, and one outside the results answers nil.
value::Value BlueNode::GetOutputByIndex(std::int64_t index) const {
  return InputAt(outputResults, index);
}

// The values are cleared before _OnStop, so that hook no longer sees them. Reset uses the opposite
// order, and _OnReset can still read the last run's values.
void BlueNode::Stop() {
  errorWarning.reset();
  inputArgs.clear();
  outputResults.clear();
  _OnStop();
}

void BlueNode::Reset() {
  _OnReset();
  errorWarning.reset();
  inputArgs.clear();
  outputResults.clear();
}

void BlueNode::AppendModifyMessage(const std::string& text) {
  if (!IsEditorMode()) return;
  modifyMessage = modifyMessage ? *modifyMessage + "\n" + text : text;
}

void BlueNode::UpdateByEditor() {
  if (IsEditorMode()) _OnUpdateByEditor();
}

void BlueNode::DeleteEd() {
  if (IsEditorMode()) _OnDeleteEd();
}

}  // namespace glimmora::blueprint
