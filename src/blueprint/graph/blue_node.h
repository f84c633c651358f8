#pragma once
// BlueNode: the base of every blueprint node.
//
// A node belongs to one graph (a blueprint or a function graph), which numbers it and its pins from
// its uid counter. Its stored members are uid, luaPath, pos, the four pin-record lists (inputs,
// outputs, execInputs, execOutputs) and debugStatus. A pin record is a plain record {uid, nodeUid,
// pinType, argId, links, useLiteral, literal}; its position in its list is its argId.
//
// Running is pull-based: a node run on an exec chain, or pulled by a consumer, first pulls each of its
// compiled input producers (which run again on every pull, unless the skip rule holds), runs
// _OnUpdate with the pulled inputs, keeps every value it returns (gaps included) and names the exec
// output to continue with (_OnNextBranch; none, 0 or negative ends the chain).
//
// The run-time links to producers and successors are strong; the graph clears them when it lets go.
// Its blueprint runs them from compiled plans (run_plan.h), in which a node whose class offers a
// compiled step (plan_step.h) runs without the virtual pulls of Update.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "blueprint/graph/node_class.h"
#include "blueprint/graph/plan_step.h"
#include "core/object_model.h"
#include "maths/maths.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::blueprint {

class BlueNode : public value::Object {
 public:
  using Branch = std::optional<std::int64_t>;
  ~BlueNode() override;

  // Class fields and queries.
  const BlueNodeClass& cls() const { return *class_; }
  const std::string& GetName() const { return class_->nodeName; }
  std::int64_t GetUid() const { return uid; }
  std::shared_ptr<BluePrint> GetGraph() const { return graph_.lock(); }
  // The runtime of the node's graph (the current runtime for a node of no graph).
  runtime::Runtime& OwnRuntime() const;
  // Joins a graph without taking a uid from it (the graph's own terminal producers).
  void BindGraph(const std::shared_ptr<BluePrint>& graph) { graph_ = graph; }
  std::int64_t GetFunctionType() const { return NodeType(); }
  bool IsNodeType(std::int64_t type) const { return NodeType() == type; }
  std::int64_t GetEventType() const { return class_->eventType; }
  bool NeedsDelay() const { return needDelay; }
  // The pin infos of a pin type (the class's; nodes whose pins vary per instance answer their own).
  virtual const PinInfoMap& PinInfos(std::int64_t pinType) const { return class_->Pins(pinType); }

  // Pin lookups (raise value::Error for a pin that is not the node's).
  value::Value GetPinRtti(const value::Table& pin) const;
  const PinInfo& GetPinInfoByPin(const value::Table& pin) const;
  const PinInfo* FindPinInfo(const value::Table& pin) const;  // null when the node has none
  value::TablePtr GetPinByPinId(std::int64_t pinId) const;
  value::TablePtr GetPinByInfo(const PinInfo& info) const;
  const PinInfo& GetPinInfoByPinId(std::int64_t pinId) const;
  void SetPinRtti(const value::Table& pin, const value::Value& rtti);
  // The pin list of a pin type (absent for other values).
  value::TablePtr PinList(std::int64_t pinType) const;

  // Compiling.
  bool Compile();
  void AppendCompileResult(const std::string& text);
  void SetDependencyInputsNode(std::int64_t argId, BlueNodePtr producer, std::int64_t outputIndex);
  void setExecOutput(std::int64_t outputArgId, BlueNodePtr nextNode, std::int64_t nextExecInputArgId);
  void ClearCompiled();

  // Running.
  virtual Branch Update(std::optional<std::int64_t> execIdx = std::nullopt);
  const value::Values& _GetInput();
  virtual value::Value GetOutputByIndex(std::int64_t index) const;
  void Stop();
  void Reset();

  // Editing.
  void EditorCreate(const value::Values& args = {});
  BlueNodePtr Duplicate(maths::vector2 at);
  static bool NotCopyRttiType(const value::Value& rtti);
  virtual bool IsAllowDuplicate() { return class_->allowDuplicate && Compile(); }
  virtual bool IsAllowDelete() { return true; }
  void Linked(const value::TablePtr& selfPin, const BlueNodePtr& otherNode, const value::TablePtr& otherPin) {
    _OnLink(selfPin, otherNode, otherPin);
  }
  void unLinked(const value::TablePtr& pin) { _OnUnLink(pin); }
  void EditorChanged() { _OnEditorChanged(); }
  void AppendModifyMessage(const std::string& text);
  void ClearModifyMessage() { modifyMessage.reset(); }
  void UpdateByEditor();
  void DeleteEd();

  // Hooks.
  // Construction arguments beyond the graph (AddBluePrintNode's further arguments).
  virtual void _OnConstruct(const value::Values& /*args*/) {}
  virtual value::Values _OnUpdate(const value::Values& /*args*/) { return {}; }
  // The run step's outputs written into `outputs` (the node's outputResults, whose storage is reused
  // from run to run). Nodes on hot paths override it; the default keeps what _OnUpdate returns.
  virtual void _OnUpdateInto(const value::Values& args, value::Values& outputs) { outputs = _OnUpdate(args); }
  virtual Branch _OnNextBranch() { return 1; }
  virtual void _OnStop() {}
  virtual void _OnReset() {}
  virtual bool _OnCompile() { return true; }
  virtual bool LiteralMismatchOnCompile(const value::Table& /*pin*/, const PinInfo& /*info*/) {
    return false;
  }
  virtual void _OnBeginCreateEd(const value::Values& /*args*/) {}
  virtual void _OnCreateWithEditor(const value::Values& /*args*/) {}
  virtual bool _SkipUpdateAsInput() const;
  virtual void _OnDeserialize() {}
  virtual void _OnDeserializePost() {}
  virtual void _OnLink(const value::TablePtr&, const BlueNodePtr&, const value::TablePtr&) {}
  virtual void _OnUnLink(const value::TablePtr&) {}
  virtual bool isHide() const { return class_->isHide; }
  virtual bool IsInputArrayCompatible(const PinInfo& /*info*/) const { return false; }
  virtual BlueNodePtr _OnDuplicate();
  virtual void _AdjustRtti() {}
  // Custom event nodes: the entry name; none for other nodes.
  virtual std::optional<std::string> GetEventName() const { return std::nullopt; }
  // Event nodes of the kind RegisterCallback: pull the own inputs and register `entry` with the
  // blueprint as owner on the event source; false for nodes that offer no registration.
  virtual bool RegisterTriggerFunc(const value::FunctionPtr& /*entry*/, BluePrint& /*owner*/) {
    return false;
  }
  virtual void _OnEditorChanged() {}
  virtual void _OnUpdateByEditor() {}
  virtual void _OnDeleteEd() {}
  // Whether the node runs through the base Update and skip rule and answers its outputResults from
  // GetOutputByIndex, so that a compiled plan reads its outputs in place (false unless a class says so;
  // a subclass that answers its outputs otherwise answers false again).
  virtual bool OutputsInPlace() const { return false; }
  // The node's step in a compiled plan, for a node whose outputs are in place (plan_step.h says what
  // a step promises); none, the default, runs the node through Update.
  virtual CompiledStep _OnCompileStep(const StepInputs& /*inputs*/) const { return {}; }

  // Stored members.
  std::int64_t uid = -1;
  value::Value luaPath;
  maths::vector2 pos{0.0f, 0.0f};
  value::TablePtr inputs, outputs, execInputs, execOutputs;
  bool debugStatus = false;

  // The successor after an exec output (none when the output leads nowhere): what the chain runner
  // reads, kept beside nextExecNodes and nextExecIndex.
  struct Successor {
    BlueNode* node = nullptr;  // held by nextExecNodes
    std::int64_t execIndex = 0;
  };
  Successor NextAfter(std::int64_t outputArgId) const {
    if (outputArgId < 1 || static_cast<size_t>(outputArgId) > successors_.size()) return {};
    return successors_[static_cast<size_t>(outputArgId - 1)];
  }
  // The exec outputs NextAfter answers for (1 to this count).
  size_t SuccessorCount() const { return successors_.size(); }

  // A compiled producer of an input slot (argId - 1), in argId order: what _GetInput pulls.
  struct Pull {
    size_t slot;
    BlueNode* producer;  // held by dependInputs
    std::int64_t outputIndex;
  };
  std::span<const Pull> CompiledPulls() const { return pulls_; }
  // The size of the pulled inputs (the highest argId with a producer).
  size_t InputSlotCount() const { return inputCount_; }

  // Run-time fields.
  bool needDelay = false;
  std::map<std::int64_t, std::pair<BlueNodePtr, std::int64_t>> dependInputs;
  std::map<std::int64_t, BlueNodePtr> nextExecNodes;
  std::map<std::int64_t, std::int64_t> nextExecIndex;
  std::int64_t nextExecNum = 0;
  value::Values inputArgs;      // position argId - 1
  value::Values outputResults;  // position index - 1
  bool isNeedUpdate = true;
  std::optional<std::string> compileResult, checkResult, errorWarning, modifyMessage;

  bool GetBound(std::string_view name, value::Value& out) const override;
  bool SetBound(std::string_view name, const value::Value& value) override;

 protected:
  // The node type: its class's, unless the node's kind decides it.
  virtual std::int64_t NodeType() const { return class_->nodeType; }
  // A new pin record of a pin info (a fresh uid of the graph, no links, the literal of a data input).
  value::TablePtr MakePinRecord(const PinInfo& info);

 private:
  friend class BlueNodeClass;
  void Attach(std::shared_ptr<const BlueNodeClass> cls, const std::shared_ptr<BluePrint>& graph);

  void RebuildPulls();
  // Tells the graph that the compiled links changed, so that it makes its plans again.
  void CompiledLinksChanged() const;

  std::shared_ptr<const BlueNodeClass> class_;
  std::weak_ptr<BluePrint> graph_;
  std::vector<Pull> pulls_;
  size_t inputCount_ = 0;
  std::vector<Successor> successors_;
};

// The input value at argId among the pulled inputs (absent when there is none).
inline const value::Value& InputAt(const value::Values& args, std::int64_t argId) {
  if (argId < 1 || static_cast<size_t>(argId) > args.size()) return value::Nil();
  return args[static_cast<size_t>(argId - 1)];
}

}  // namespace glimmora::blueprint
