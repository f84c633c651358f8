#pragma once
// BluePrint: one blueprint graph, a behaviour hosted on a scene node. It owns its nodes, their pins,
// the links between pins and the blueprint's variables, member functions and event dispatchers, all
// numbered from one uid counter (`_UID`, the last uid given out; stored). One lookup map
// (bluePrintAllList) finds any node or pin by uid in constant time.
//
// Invariants the graph operations keep: every link record has one link end on each of its two pins;
// a data input has at most one link and uses its literal exactly while unlinked; an exec output has at
// most one link; every node of the node map and every pin of its lists is in the lookup map.
//
// Link record: {LINK_UID, LINK_START (the output pin's uid), LINK_END (the input pin's uid)}; link end
// (in a pin's `links`): {nodeUid, pinUid, linkUid} of the other end.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "blueprint/graph/blue_node.h"
#include "blueprint/graph/edit_journal.h"
#include "blueprint/graph/exec_trace.h"
#include "blueprint/graph/run_plan.h"
#include "core/behavior/orvel_behavior.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

class BlueRtti;
class BlueMarkers;
class BlueSelfNode;
class BlueContext;
class BlueVariableInfo;
class BlueEventDispatcher;
class BlueFunction;

// The fields of the editor's request for a call node (a record, since the editor's command layer
// cannot carry gaps in an argument list).
struct CallNodeRequest {
  value::Value funcType, clsUid, ftnUid, libUid, eventId, dispatcherId;
};

// A compiled event: the event node, the function installed under the entry name while the blueprint
// runs, the calls dropped before start, and the plan its chain runs from (none: the dynamic way),
// made for the blueprint's compiled links of the version noted.
struct EventEntry {
  BlueNodePtr entry;
  value::FunctionPtr func;
  std::int64_t skipTime = 0;
  std::shared_ptr<const RunPlan> plan;
  std::optional<std::uint64_t> planVersion;
};

class BluePrint : public core::OrvelBehavior {
 public:
  // Made through the class record (or one extending it), which hands it the record's runtime.
  BluePrint() = default;
  explicit BluePrint(runtime::Runtime& runtime) : runtime_(&runtime) {}

  // The class record, registered as "BluePrint" once per type registry.
  static value::ClassPtr Class();
  static std::shared_ptr<BluePrint> Make();
  ~BluePrint() override;

  std::int64_t _NextID() { return ++_UID; }

  // Nodes.
  BlueNodePtr AddBluePrintNode(const value::Value& classPath, double x, double y,
                               const value::Values& args = {});
  // A node of a class that no module path names (a specialised class of the graph's context).
  BlueNodePtr AddBluePrintNode(const BlueNodeClassPtr& cls, double x, double y);
  BlueNodePtr AddBluePrintNodeEd(const value::Value& classPath, double x, double y,
                                 const value::Values& args = {});
  BlueNodePtr CopyBluePrintNode(std::int64_t nodeUid, maths::vector2 at);
  void InsertNodeInfo(const BlueNodePtr& node);
  void DeleteBlueNode(std::int64_t nodeUid);
  void DeleteAllBlueNode();
  void DeleteAllBlueLink();
  void SetCommentNodeContent(std::int64_t nodeUid, const std::string& text);
  void AddDebugPoint(std::int64_t nodeUid);
  void DeleteDebugPoint(std::int64_t nodeUid);

  // Pins.
  value::TablePtr AddNodePin(std::int64_t nodeUid, std::string_view direction);
  void AddBlueNodePinToAll(const value::TablePtr& pin);
  bool DeleteNodePin(std::int64_t pinUid, std::optional<std::string_view> direction = std::nullopt);
  bool CanDelete(std::int64_t pinUid) const;

  // Links and literals.
  bool TryPinToPin(std::int64_t a, std::int64_t b) const;
  value::TablePtr LinkPinToPin(std::int64_t a, std::int64_t b);
  void DeleteBlueLink(std::int64_t linkUid);
  // The previous literal; false when refused.
  value::Value SetInputPinLiteral(std::int64_t pinUid, const value::Value& literal);
  // The resource files a data input's literal names (a texture, a path, each path of a directory
  // list) leave the host node's blueprint component, then the graph's own record of them.
  void RemoveInputDependency(const BlueNode& node, const value::Table& pin);
  // Hooks of graphs that record their own dependencies (a library's functions); nothing here.
  virtual void _RemoveInputDependency(const std::vector<std::string>& /*paths*/) {}
  virtual void RefreshDependencyResource(const value::Value& /*oldLiteral*/,
                                         const value::Value& /*newLiteral*/) {}

  // The journal the edits write into (EditListening), or null.
  EditJournal* Journal() const { return journal_; }

  // Lookups.
  value::Value GetNode(std::int64_t uid) const { return _Get(uid); }
  value::Value _Get(std::int64_t uid) const;
  BlueNodePtr NodeOf(std::int64_t uid) const;
  value::TablePtr GetPinById(std::int64_t pinUid) const;
  const PinInfo& GetPinInfo(const value::Table& pin) const;
  const PinInfo& GetPinInfoById(std::int64_t pinUid) const { return GetPinInfo(*GetPinById(pinUid)); }
  BlueNodePtr GetNodeByPin(const value::Table& pin) const;
  std::optional<std::pair<std::int64_t, value::Value>> TypeOfPin(std::int64_t pinUid) const;
  const value::TablePtr& GetBlueNodeList() const { return bluePrintNodeList; }
  const value::TablePtr& GetLinkList() const { return bluePrintLinkList; }
  const std::shared_ptr<BlueSelfNode>& SelfNode() const { return _selfNode; }
  // The graph's context (its specialised node classes and editor menus), made with the graph.
  const std::shared_ptr<BlueContext>& GetContext() const { return context_; }
  // The variable of an id (a linear search: for compiles, loads and editing, not for running); a
  // missing one is logged once the blueprint is awake.
  std::shared_ptr<BlueVariableInfo> GetVariableInfo(const std::string& id) const;
  // Variable lookups by key and id name (blueprint_variables.cpp): the failures named in each.
  std::optional<std::int64_t> GetVariableIndexByName(const std::string& id) const;          // logged
  std::shared_ptr<BlueVariableInfo> GetVariableInfoByIndex(const value::Value& key) const;  // raises
  std::int64_t GetVariableIndexByInfo(const BlueVariableInfo& variable) const;              // raises
  value::Value GetVariableRttiByName(const std::string& id) const;  // raises for a variable without type
  void SyncDefaultValueByVarUidEd(std::int64_t key);
  const std::map<std::int64_t, BlueNodePtr>& GetPresetEventGraphList() const { return bluePrintEventGraph; }

  // Variables (blueprint_members.cpp): keys only grow; the id name is the prefix and the key.
  std::shared_ptr<BlueVariableInfo> CreateVariable();
  // None (logged) when no free id name was found.
  std::shared_ptr<BlueVariableInfo> _AddVariableEd(const std::string& typeName);
  // Deletes the variable of a key with its get and set node classes and every node of those classes.
  void DeleteVariableByIndex(std::int64_t key);
  std::int64_t _varUID = 0;

  // Member functions (blueprint_functions.cpp).
  std::shared_ptr<BlueFunction> CreateFunction();
  // Deletes a member function (kind LOCAL; other kinds are not the blueprint's to delete).
  void DeleteFunctionByIndex(std::int64_t kind, std::int64_t functionUid, const value::Value& libraryUid);
  const value::TablePtr& GetBlueFtnList() const { return blueFunctionList; }
  // Raises "GetBlueFtnById not found <uid>" for a uid without function.
  std::shared_ptr<BlueFunction> GetBlueFtnById(std::int64_t uid) const;

  // Custom events and event dispatchers (blueprint_members.cpp).
  BlueNodePtr CreateCustomEventNodeEd(double x, double y, const std::string& eventName);
  void AppendCustomEventNode(const BlueNodePtr& node);
  void _DeleteCustomEventNodeEd(std::int64_t nodeUid);
  const std::vector<BlueNodePtr>& GetCustomEventNodes() const { return _customEventNodeArray; }
  std::int64_t AddArgForCustomEventEd(std::int64_t nodeUid);
  void RemoveArgForCustomEventEd(std::int64_t nodeUid, std::int64_t position);
  std::int64_t CreateEventDispatcherEd();
  void DestroyEventDispatcherEd(std::int64_t uid);
  std::int64_t AddArgForEventDispatcherEd(std::int64_t uid);
  void RemoveArgForEventDispatcherEd(std::int64_t uid, std::int64_t position);
  std::shared_ptr<BlueEventDispatcher> GetEventDispatcherByUid(std::int64_t uid) const;
  const value::TablePtr& GetEventDispatchers() const { return _evDispatcherList; }
  // A call node of the requested kind in the editor form; raises "CreateCallFtnNode nil".
  BlueNodePtr CreateCallFtnNode(double x, double y, const CallNodeRequest& request);
  BlueNodePtr CreateVarRefNode(double x, double y, const value::Value& component, const std::string& varName,
                               bool set, bool local);
  BlueNodePtr CreateCompRefNode(const value::Value& object, double x, double y);
  BlueNodePtr CreateBlueprintRefNodeEd(const value::Value& component, double x, double y);
  BlueNodePtr CreateScriptCompInsRefNode(const value::Value& component, const value::Value& instance,
                                         double x, double y);
  BlueNodePtr CreateCameraPostEffectRefNode(const value::Value& component, const value::Value& index,
                                            const value::Value& name, double x, double y);

  // Class identity and prefab state (blueprint_identity.cpp).
  void SetClassID(const value::Value& classId, const value::Value& className);
  // Renames the class in its declaration; on success the blueprint takes the name.
  bool SetClassNameEd(const std::string& name);
  value::Value GetClassId() const { return _clsId; }
  const std::string& GetClassName() const { return _clsName; }
  void ClsIdChgEd(const std::string& oldId, const std::string& newId);
  void ClsIdSyncEd(const std::string& oldId, const std::string& newId);
  void SetPrefab(bool flag);
  bool IsPrefabNilEd() const { return _isP.isAbsent(); }
  bool IsPrefabEd() const { return _isP.truthy(); }
  void ChangeToPrefabEd(std::int64_t state);
  void SyncEd();
  bool IsSync() const { return _requestSync; }
  bool IsModify() const { return _isModify; }
  void SetModified() { MarkModifiedBy("SetModified"); }
  bool _requestSync = false;
  // The editor's change tracking of an editing operation (nothing outside the editor): logs
  // "Modify by <operation>", marks the blueprint modified and in need of a sync, and stops it.
  void MarkModifiedBy(std::string_view operation);

  // Compiling (blueprint_compile.cpp): the answer is compileFlag.
  bool CompileCode(bool prefabMode = false);
  bool IsCompileSuccess() const { return compileFlag; }
  const std::optional<std::string>& GetErrorMessage() const { return errorMessage; }
  void _PreCompileCode();
  // Chains of data links deeper than this are refused by the compile (each link of such a chain is a
  // nested pull when it runs).
  static constexpr std::size_t kMaxDataDepth = 1000;
  bool _DoExecDependency(const BlueNodePtr& node, const std::string& trace);
  bool _DoInputDependency(const BlueNodePtr& node, const std::string& trace);
  bool _DoInputDependencyPhone(const BlueNodePtr& node);
  void _CreateEventEntries(const std::vector<BlueNodePtr>& events, bool useEventName);
  void _SetupVariable(bool prefabMode);

  // The compiled links of a node changed (the node says so): the plans are made again before their next run.
  void CompiledLinksChanged() { ++compiledLinksVersion_; }
  // The plan an entry runs from, made again when the compiled links changed since it was made.
  const std::shared_ptr<const RunPlan>& PlanOf(EventEntry& entry);
  // The plan of the chains after the exec outputs of a node that runs them itself (a loop's body, a
  // sequence's branches), made again when the compiled links changed; null when they run the dynamic
  // way.
  const RunPlan* ChainPlanOf(BlueNode& node);

  // Running (blueprint_run.cpp).
  void Run();
  bool IsRunning() const { return isrunning; }
  void Stop();
  void Reset();
  // Calls the installed entry of that name with one argument; false when none is installed.
  bool CallEntry(const std::string& name, const value::Value& argument = {});
  void _TickOnNodes(double frameTime);
  void _RunDelayNodes();
  void AddExecLinkList(std::int64_t linkUid);
  // The editor's trace of the link leaving a node through an exec output.
  void TraceExecLink(const BlueNode& from, std::int64_t outputArgId);
  // A chain of the blueprint runs (an event's, or a self-running node's after its wait), for as long
  // as the scope lives; the end of the outermost one ends a pass of execLinkList.
  class ChainRunScope {
   public:
    explicit ChainRunScope(BluePrint& owner) : owner_(owner) { ++owner_.chainRunDepth_; }
    ~ChainRunScope() {
      if (--owner_.chainRunDepth_ == 0) owner_.execLinkList.EndPass();
    }
    ChainRunScope(const ChainRunScope&) = delete;
    ChainRunScope& operator=(const ChainRunScope&) = delete;

   private:
    BluePrint& owner_;
  };
  void SetCustomEventRunLabel(bool status, const std::string& eventName);
  void _SaveRefNodeStatus();
  void _ResetRefNodeStatus();
  void _ClearRefNodeStatus() { contentStatusTable.clear(); }
  void _ClearEventEntries();

  // Loading.
  void _AwakeProcess();
  void OnDeserializeDone();
  bool IsAwake() const { return _isAwake; }

  // Stored members.
  std::int64_t _UID = 0;
  value::TablePtr bluePrintNodeList, bluePrintLinkList, bluePrintVariableList, blueFunctionList,
      _evDispatcherList;
  std::string _clsName;
  value::Value _clsId, _isP, _version;

  // Run-time members.
  std::unordered_map<std::int64_t, value::Value> bluePrintAllList;
  std::map<std::int64_t, BlueNodePtr> bluePrintEventGraph, onTickCallbackList, DelayNodeList;
  std::vector<BlueNodePtr> _customEventNodeArray;
  std::int64_t displayIndex = 0;
  double deltaTime = 0.0;
  bool compileFlag = true;
  std::optional<std::string> errorMessage;
  std::map<std::string, EventEntry> EventEntries;
  std::vector<std::string> lastVarArray;
  bool _isModify = false;
  bool isrunning = false;
  bool isFirstUpdate = true;
  std::unordered_map<value::Value, bool, value::ValueHash, value::ValueKeyEqual> contentStatusTable;
  ExecTrace execLinkList;
  std::map<std::string, std::vector<std::int64_t>> customEventExecLinkList;
  bool _isExecutingCustomEvent = false;
  std::string currentEventName;

  void Init();
  // The runtime whose class record made the blueprint: its services serve the blueprint's operations.
  runtime::Runtime& OwnRuntime() const;
  bool GetBound(std::string_view name, value::Value& out) const override;
  bool SetBound(std::string_view name, const value::Value& value) override;

 protected:
  void _OnAwake() override;
  void _OnStart() override;
  void _OnUpdate(double frameTime) override;
  void _OnDestroy() override;

 private:
  friend class EditListening;
  // Notes a link about to leave in the journal, with the places of its ends.
  void NoteDropped(std::int64_t linkUid, std::int64_t start, std::int64_t end);
  EditJournal* journal_ = nullptr;
  runtime::Runtime* runtime_ = nullptr;
  BlueRtti& TypeRegistry() const;
  const BlueMarkers& Markers() const;

  BlueNodePtr NewNode(const value::Value& classPath, const value::Values& args);
  void ReplaceLinksBetween(const value::TablePtr& from, std::int64_t otherPinUid);
  void UnregisterNode(std::int64_t nodeUid, const BlueNodePtr& node);
  void RegisterPins(const BlueNode& node);
  // After a load: each variable finishes its load (and, in the editor, gets its node classes and their
  // subscriptions), then the context's classes take their pins.
  void WakeVariables();

  void AppendErrorMessage(const std::string& text);
  bool CompileMemberFunctions();
  bool ResolveLiteral(const BlueNodePtr& node, const value::Table& pin, const PinInfo& info,
                      const std::string& trace);
  bool ResolveLink(const BlueNodePtr& node, const value::Table& pin, const PinInfo& info,
                   const std::string& trace);
  bool CheckReferences(const BlueNodePtr& node);
  // The producer of a value made from a literal; the blueprint itself (a self literal) is answered
  // without being held, so that the blueprint does not hold itself through its compiled links.
  BlueNodePtr ConstantOf(const value::Value& made) const;
  // Records a failed check on the node and the blueprint (`logged`: also as an error line); false.
  bool FailCheck(const BlueNodePtr& node, const std::string& line, bool logged);
  bool ClosesDataCycle(const BlueNodePtr& consumer, const BlueNodePtr& producer, std::int64_t argId);
  value::FunctionPtr MakeEntryFunction(const std::string& name);
  void RunEntry(const std::string& name, const value::Value& argument);
  void RunEntry(const std::string& name, EventEntry& record, const value::Value& argument);
  // The event node's step for its event: its outputs from the argument and the branch it answers.
  BlueNode::Branch RunEvent(BlueNode& event, const value::Value& argument);
  void RunChain(const BlueNodePtr& start, BlueNode::Branch branch);
  value::Value HostNode() const { return rawget(blueprint_defined::THIS); }
  // Whether the paths a literal names are the host node's blueprint component's sources (not the
  // graph's own).
  virtual bool HostHoldsSources() const { return true; }

  // The tick entry as the frame calls it: resolved on the first tick after a compile (the entries are
  // rebuilt by a compile and dropped by a stop, which clear the slot) and checked against the
  // function installed under "_OnTick" each frame, so anything installed in its place is honoured.
  struct TickSlot {
    value::FunctionPtr func;  // held: its address names it while the slot lives
    EventEntry* entry = nullptr;
  };
  void Tick(double frameTime);
  TickSlot tickSlot_;
  const value::Value tickKey_{"_OnTick"};
  int chainRunDepth_ = 0;  // chains running now (ChainRunScope)

  std::shared_ptr<BlueSelfNode> _selfNode;
  std::shared_ptr<BlueContext> context_;
  std::vector<const BlueNode*> resolving_;  // pure producers whose inputs are being resolved
  // Why a pin's first link names no node or pin of this graph; absent for a pin without links and for
  // a link whose ends are there.
  std::optional<std::string> DanglingLink(const value::Table& pin) const;
  // A link to what does not exist (a node the load left out, a hostile id) is refused: logged, naming
  // the node and the pin, and compiled as no link.
  void RefuseDanglingLink(const BlueNode& node, const std::string& pin, const std::string& why);
  // Whether resolving `node`'s inputs would pass kMaxDataDepth (logged, the compile fails).
  bool DataChainTooDeep(BlueNode& node);
  std::uint64_t compiledLinksVersion_ = 0;
  struct ChainPlan {
    std::uint64_t version;
    std::shared_ptr<const RunPlan> plan;  // holds its node, so the key stays that node's
  };
  std::map<const BlueNode*, ChainPlan> chainPlans_;
  value::Values eventArguments_;  // the storage of an event's argument list, lent to one call at a time
  bool _isAwake = false;
};

// In the editor, once per runtime: the list of the operations that carry the change tracking.
void LogTrackedOperations(runtime::Runtime& rt);

// The first answer of an object's operation (functions, variables), absent when it has none.
value::Value AnswerOf(const value::Value& object, std::string_view operation);

}  // namespace glimmora::blueprint
