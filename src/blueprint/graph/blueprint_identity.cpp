// BluePrint: class identity, prefab state, editor synchronisation and the editor's change tracking.
#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/editor_mode.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/members/blue_function.h"
#include "blueprint/members/dispatcher_nodes.h"
#include "blueprint/members/func_call_node.h"
#include "blueprint/members/reference_nodes.h"
#include "blueprint/variable/blue_variable_info.h"
#include "blueprint/variable/variable_ref_nodes.h"
#include "core/logging.h"
#include "platform/tamrixcore/node.h"
#include "runtime/runtime.h"
#include "value/error.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

// Keeps the class identity and prefab state of a graph and tracks edits made in the editor.
// MarkModifiedBy is the shared entry of the editing operations: it sets _isModify and _requestSync
// and stops a running graph. A class id change is passed on to the nodes of the graph and of its
// member functions through TellClassIdChange. SyncEd brings nodes and functions up to date and
// takes back the sync request.
std::string HostNameOr(const value::Value& host, std::string fallback) {
  if (auto node = host.asHandleOf<tamrixcore::Node>()) return node->GetName();
  if (const value::Table* table = host.tablePointer())
    if (const value::Value name = table->get("Name"); name.isString()) return *name.asString();
  return fallback;
}

// Tells a node that answers ClsIdChgEd of a class id change.
void TellClassIdChange(const value::Value& value, const std::string& oldId, const std::string& newId) {
  // The native node types are tried first and called directly; other tables are called by name if
  // they have a ClsIdChgEd function. A value that fits neither is skipped, so callers can pass
  // whole node lists unfiltered.
  if (auto binding = std::dynamic_pointer_cast<DispatcherBindingNode>(value.asTable()))
    binding->ClsIdChgEd(oldId, newId);
  else if (auto call = std::dynamic_pointer_cast<FuncCallNode>(value.asTable()))
    call->ClsIdChgEd(oldId, newId);
  else if (value.isTable() && value.asTable()->get("ClsIdChgEd").isFunction())
    core::CallMethod(value, "ClsIdChgEd", {value::Value(oldId), value::Value(newId)});
}

// The operations that carry the editor's change tracking (every editing operation of a blueprint).
constexpr std::string_view kTrackedOperations[] = {"AddBluePrintNode",
                                                   "AddBluePrintNodeEd",
                                                   "CopyBluePrintNode",
                                                   "InsertNodeInfo",
                                                   "DeleteBlueNode",
                                                   "DeleteAllBlueNode",
                                                   "DeleteAllBlueLink",
                                                   "AddNodePin",
                                                   "AddBlueNodePinToAll",
                                                   "DeleteNodePin",
                                                   "LinkPinToPin",
                                                   "DeleteBlueLink",
                                                   "SetInputPinLiteral",
                                                   "RemoveInputDependency",
                                                   "OnDeserializeDone",
                                                   "CreateVariable",
                                                   "CreateCustomEventNodeEd",
                                                   "AppendCustomEventNode",
                                                   "AddArgForCustomEventEd",
                                                   "RemoveArgForCustomEventEd",
                                                   "CreateEventDispatcherEd",
                                                   "DestroyEventDispatcherEd",
                                                   "AddArgForEventDispatcherEd",
                                                   "RemoveArgForEventDispatcherEd",
                                                   "CreateCallFtnNode",
                                                   "CreateVarRefNode",
                                                   "CreateCompRefNode",
                                                   "CreateBlueprintRefNodeEd",
                                                   "CreateScriptCompInsRefNode",
                                                   "CreateCameraPostEffectRefNode",
                                                   "DeleteVariableByIndex",
                                                   "SyncDefaultValueByVarUidEd",
                                                   "CreateFunction",
                                                   "DeleteFunctionByIndex",
                                                   "SetClassID",
                                                   "SetClassNameEd",
                                                   "ClsIdChgEd",
                                                   "ClsIdSyncEd",
                                                   "SetPrefab",
                                                   "ChangeToPrefabEd",
                                                   "SyncEd",
                                                   "SetModified"};

}  // namespace

void LogTrackedOperations(runtime::Runtime& rt) {
  // Only the address matters: it is the key of this flag in the runtime's local storage, so the
  // list is logged once for each runtime.
  static const char key = 0;
  bool& logged = rt.Local<bool>(&key, [] { return false; });
  // Returning outside the editor leaves the flag unset, so the list can still be logged if editor
  // mode is on at a later call.
  if (logged || !IsEditorMode()) return;
  logged = true;
  core::WARNING("------------------");
  // The names are only printed here. Listing an operation does not track it; it has to call
  // MarkModifiedBy itself.
  for (std::string_view name : kTrackedOperations)
    core::WARNING("Blue: " + std::string(name) + " is non-const function");
}

// Does nothing outside the editor: no flag is set and a running graph keeps running. Operations
// call it before they change the graph, so the graph is stopped first.
void BluePrint::MarkModifiedBy(std::string_view operation) {
  if (!IsEditorMode()) return;
  core::LOG("----------------------------------------");
  core::LOG("Modify by " + std::string(operation) + ", node:" + HostNameOr(HostNode(), "nil"));
  core::LOG("----------------------------------------");
  _isModify = true;
  _requestSync = true;
  if (isrunning) Stop();
}

void BluePrint::SetClassID(const value::Value& classId, const value::Value& className) {
  // Both values are checked before the graph is marked, so a refused call leaves the flags, the id
  // and the name as they were.
  if (classId.isAbsent()) throw value::Error("assertion failed! SetClassID clsId is nil");
  if (className.isAbsent()) throw value::Error("assertion failed! SetClassID clsName is nil");
  MarkModifiedBy("SetClassID");
  _clsId = classId;
  _clsName = value::ToText(className);
}

// Passes an id change on to the nodes but leaves this graph's own _clsId and its registration
// alone, which is the difference from ClsIdChgEd.
void BluePrint::ClsIdSyncEd(const std::string& oldId, const std::string& newId) {
  MarkModifiedBy("ClsIdSyncEd");
  for (const auto& [uid, node] : *bluePrintNodeList) TellClassIdChange(node, oldId, newId);
  // Member functions are asked for their nodes by method name, so the loop does not depend on
  // their concrete type; an answer that is not a table is skipped.
  for (const auto& [uid, function] : *blueFunctionList)
    if (value::TablePtr nodes = AnswerOf(function, "GetBlueNodeList").asTable())
      for (const auto& [nodeUid, node] : *nodes) TellClassIdChange(node, oldId, newId);
}

void BluePrint::ClsIdChgEd(const std::string& oldId, const std::string& newId) {
  MarkModifiedBy("ClsIdChgEd");
  const std::string current = value::ToText(_clsId);
  // The graph must still carry the old id. On a mismatch this throws before the id, the name or
  // the registration changes, although the graph is already marked as modified.
  if (current != oldId)
    throw value::Error("ClsIdChgEd not match! oldClsId = " + oldId + ", current clsId = " + current);
  BlueRtti& registry = TypeRegistry();
  // Has to run while _clsId is still the old id, so that the reference is released for the class
  // it was taken on. The registration at the end then runs under the new id.
  registry.UnRefBluePrintClass(value::Value(shared_from_this()));
  _clsId = value::Value(newId);
  // Appended on each change: a class named X becomes X_1, and X_1_1 after a second change.
  _clsName += "_1";
  for (const auto& [uid, node] : *bluePrintNodeList) TellClassIdChange(node, oldId, newId);
  for (const auto& [uid, function] : *blueFunctionList)
    if (value::TablePtr nodes = AnswerOf(function, "GetBlueNodeList").asTable())
      for (const auto& [nodeUid, node] : *nodes) TellClassIdChange(node, oldId, newId);
  // Comes after the nodes have been told, so they already know the new id when the class is
  // registered again.
  registry.RegisterClassAddRef(value::Value(shared_from_this()), HostNode());
}

void BluePrint::SetPrefab(bool flag) {
  MarkModifiedBy("SetPrefab");
  if (_isP.truthy() && !flag) core::ERROR("Prefab should be Irreversible");
  _isP = value::Bool(flag);
}

// Called once for each of two phases: state 1 prepares the variables and state 2 finishes them.
void BluePrint::ChangeToPrefabEd(std::int64_t state) {
  MarkModifiedBy("ChangeToPrefabEd");
  // Other states, such as 0 or 3, throw before any variable is touched.
  if (state != 1 && state != 2) throw value::Error("ChangeToPrefabEd error state " + std::to_string(state));
  for (const auto& [key, value] : *bluePrintVariableList)
    if (auto variable = std::dynamic_pointer_cast<BlueVariableInfo>(value.asTable()))
      state == 1 ? variable->PrepareToPrefabEd() : variable->PostToPrefabEd();
}

void BluePrint::SyncEd() {
  MarkModifiedBy("SyncEd");
  core::WARNING("Sync >>>>> ");
  core::WARNING("Sync ---------- Node:" + HostNameOr(HostNode(), "nil") +
                ";Class:" + (_clsName.empty() ? std::string("nil") : _clsName) + ";");
  core::WARNING("Sync <<<<< ");
  // Has to follow MarkModifiedBy, which has just raised the request in the editor. It also comes
  // before the nodes are synced, so an edit made during the sync can raise it again. _isModify is
  // not cleared here; CompileCode does that.
  _requestSync = false;
  for (const auto& [uid, value] : *bluePrintNodeList) {
    // The known native types are called directly, and other tables only if they offer a SyncEd
    // function, so nodes without one are passed over.
    if (auto reference = std::dynamic_pointer_cast<VariableRefNode>(value.asTable()))
      reference->SyncEd();
    else if (auto call = std::dynamic_pointer_cast<FuncCallNode>(value.asTable()))
      call->SyncEd();
    else if (auto blueprint = std::dynamic_pointer_cast<BlueprintRef>(value.asTable()))
      blueprint->SyncEd();
    else if (value.isTable() && value.asTable()->get("SyncEd").isFunction())
      core::CallMethod(value, "SyncEd");
  }
  // The functions are synced after the graph's own nodes, again with a direct call for
  // BlueFunction and a call by name for other tables.
  for (const auto& [uid, function] : *blueFunctionList) {
    if (auto graph = std::dynamic_pointer_cast<BlueFunction>(function.asTable()))
      graph->SyncEd();
    else if (function.isTable() && function.asTable()->get("SyncEd").isFunction())
      core::CallMethod(function, "SyncEd");
  }
}

}  // namespace glimmora::blueprint
