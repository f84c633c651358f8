// BluePrint: its members: variables, custom events, event dispatchers, call and reference nodes.
#include "blueprint/core/editor_mode.h"
#include "blueprint/core/type_queries.h"
#include "blueprint/graph/blue_context.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/members/blue_event_dispatcher.h"
#include "blueprint/members/custom_event_node.h"
#include "blueprint/members/func_call_node.h"
#include "blueprint/variable/blue_variable_info.h"
#include "blueprint/variable/variable_nodes.h"
#include "core/logging.h"
#include "core/types/type_tests.h"
#include "platform/tamrixcore/node.h"
#include "value/error.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

// Manages a graph's variables, custom events and event dispatchers, and creates the nodes that
// call functions or refer to variables, objects and components. Variables are kept in
// bluePrintVariableList under their own counter, _varUID, while dispatchers are kept in
// _evDispatcherList under uids from _NextID. The node creators choose a class path and arguments
// and leave building and registration to AddBluePrintNode, which hands the arguments to
// _OnConstruct, or to AddBluePrintNodeEd, which hands them to EditorCreate. Custom event nodes are
// listed a second time in _customEventNodeArray.
constexpr int kMaxIdClashes = 100;

// Compares names, not keys, so a variable that carries this name under a different number also
// counts. Entries that are not variables are skipped.
bool IdNameTaken(const value::Table& variables, const std::string& id) {
  for (const auto& [key, value] : variables)
    if (auto variable = std::dynamic_pointer_cast<BlueVariableInfo>(value.asTable()))
      if (variable->GetName() == id) return true;
  return false;
}

// Keys 1, 2 and 7 give 7. An empty table gives 0, and a key that is not an integer counts as 0.
std::int64_t LargestKey(const value::Table& variables) {
  std::int64_t largest = 0;
  for (const auto& [key, value] : variables) largest = std::max(largest, key.asInteger().value_or(0));
  return largest;
}

// Searches the graph's nodes, not _customEventNodeArray. Throws for an unknown uid and for a node
// of another class, so the result is never null.
std::shared_ptr<CustomEventNode> CustomEventOf(const BluePrint& graph, std::int64_t nodeUid) {
  auto node = std::dynamic_pointer_cast<CustomEventNode>(graph.NodeOf(nodeUid));
  if (!node) throw value::Error("custom event " + std::to_string(nodeUid) + " not found");
  return node;
}

// The creation arguments of a call node after its kind, by kind; none for an unknown kind.
std::optional<value::Values> CallNodeArguments(const CallNodeRequest& r) {
  // The six places are fixed: funcType, clsUid, ftnUid, libUid, eventId, dispatcherId. A place
  // that a kind does not use is left empty rather than dropped, so that the others keep their
  // position. A funcType that is not an integer is read as 0.
  const std::int64_t kind = r.funcType.asInteger().value_or(0);
  const value::Value none;
  if (kind == blueprint_defined::FuncType::LOCAL)
    return value::Values{r.funcType, r.clsUid, r.ftnUid, none, r.eventId, none};
  if (kind == blueprint_defined::FuncType::GLOBAL)
    return value::Values{r.funcType, none, r.ftnUid, r.libUid, r.eventId, none};
  if (kind == blueprint_defined::FuncType::EVENT)
    return value::Values{r.funcType, r.clsUid, none, none, r.eventId, none};
  if (kind == blueprint_defined::FuncType::DISPATCHER)
    return value::Values{r.funcType, r.clsUid, none, none, none, r.dispatcherId};
  return std::nullopt;
}

}  // namespace

// Gives null when no free id is found or the variable cannot be made.
std::shared_ptr<BlueVariableInfo> BluePrint::CreateVariable() {
  MarkModifiedBy("CreateVariable");
  return _AddVariableEd("vector3");
}

// Number, id and table key agree: with _varUID at 7 and no clash, the new variable gets the prefix
// plus 8 as its id and is stored under key 8.
std::shared_ptr<BlueVariableInfo> BluePrint::_AddVariableEd(const std::string& typeName) {
  // Zero stands for not counted yet. Starting from the largest key keeps a new variable from
  // overwriting one already in the list.
  if (_varUID == 0) _varUID = LargestKey(*bluePrintVariableList);
  const std::string_view prefix = core::GetTypeNameText(value::Value(shared_from_this())) == "BlueFunction"
                                      ? blueprint_defined::BPFUNCVAR_PREFIX
                                      : blueprint_defined::BPCLASSVAR_PREFIX;
  std::int64_t number = _varUID + 1;
  std::string id = std::string(prefix) + std::to_string(number);
  // At most kMaxIdClashes ids are tried. With _varUID at 5 they run from 6 to 105; if 105 is taken
  // too, clashes has reached 100 and the result is null, with _varUID still at 5.
  for (int clashes = 1; IdNameTaken(*bluePrintVariableList, id); ++clashes) {
    if (clashes == kMaxIdClashes) {
      core::ERROR("[_AddVariableEd] duplicate name, try but no work " + id);
      return nullptr;
    }
    id = std::string(prefix) + std::to_string(++number);
  }
  // Moves on before the variable is made, so a failed Make uses up the number.
  _varUID = number;
  core::LOG("[CreateVariable] id Name " + id);
  auto variable = BlueVariableInfo::Make({value::Value(shared_from_this()),
                                          value::Value(typeName),
                                          value::Bool(false),
                                          value::Value(id),
                                          value::Bool(true),
                                          {},
                                          {},
                                          value::Value("No Tips")});
  if (!variable) return nullptr;
  variable->EditorCreate();
  bluePrintVariableList->rawset(_varUID, value::Value(variable));
  // The variable is already in the list when context_ sets up its set and get node classes. Both
  // classes and the context then subscribe to it as observers, in that order.
  auto [set, get] = context_->_SetupVariableNodeClass(variable);
  variable->Subscribe(std::shared_ptr<VariableObserver>(set));
  variable->Subscribe(std::shared_ptr<VariableObserver>(get));
  variable->Subscribe(std::shared_ptr<VariableObserver>(context_));
  return variable;
}

// The event name reaches the node through EditorCreate. When the node cannot be made, nothing is
// listed and null comes back.
BlueNodePtr BluePrint::CreateCustomEventNodeEd(double x, double y, const std::string& eventName) {
  MarkModifiedBy("CreateCustomEventNodeEd");
  BlueNodePtr node = AddBluePrintNodeEd(value::Value(kCustomEventNodePath), x, y, {value::Value(eventName)});
  if (node) AppendCustomEventNode(node);
  return node;
}

// The node must not be null, because _DeleteCustomEventNodeEd reads the uid of the entries without
// a test. Duplicates are not filtered out.
void BluePrint::AppendCustomEventNode(const BlueNodePtr& node) {
  MarkModifiedBy("AppendCustomEventNode");
  _customEventNodeArray.push_back(node);
}

// Takes the node out of this array only; the graph's node tables, pins and links are not touched
// here. Throws when the uid is not listed.
void BluePrint::_DeleteCustomEventNodeEd(std::int64_t nodeUid) {
  auto found = std::find_if(_customEventNodeArray.begin(), _customEventNodeArray.end(),
                            [&](const BlueNodePtr& node) { return node->uid == nodeUid; });
  if (found == _customEventNodeArray.end())
    throw value::Error("custom event " + std::to_string(nodeUid) + " not found");
  _customEventNodeArray.erase(found);
}

// Throws when the uid is not that of a custom event node; otherwise the node's own result is
// passed back unchanged.
std::int64_t BluePrint::AddArgForCustomEventEd(std::int64_t nodeUid) {
  MarkModifiedBy("AddArgForCustomEventEd");
  return CustomEventOf(*this, nodeUid)->AddArgumentEd();
}

// The position is passed on as it came, with no range check at this level.
void BluePrint::RemoveArgForCustomEventEd(std::int64_t nodeUid, std::int64_t position) {
  MarkModifiedBy("RemoveArgForCustomEventEd");
  CustomEventOf(*this, nodeUid)->RemoveArgumentEd(position);
}

// The uid serves as both table key and name suffix: uid 12 gives the prefix followed by 12, stored
// under key 12. The dispatcher is set up before it is listed.
std::int64_t BluePrint::CreateEventDispatcherEd() {
  MarkModifiedBy("CreateEventDispatcherEd");
  const std::int64_t uid = _NextID();
  auto dispatcher = BlueEventDispatcher::Make(std::static_pointer_cast<BluePrint>(shared_from_this()));
  dispatcher->EditorCreate(std::string(blueprint_defined::DISPATHER_PREFIX) + std::to_string(uid), uid);
  _evDispatcherList->rawset(uid, value::Value(dispatcher));
  return uid;
}

// An unknown uid is ignored. ToBeDeletedEd runs while the dispatcher is still listed, so a lookup
// by uid during that call still finds it.
void BluePrint::DestroyEventDispatcherEd(std::int64_t uid) {
  MarkModifiedBy("DestroyEventDispatcherEd");
  BlueEventDispatcherPtr dispatcher = GetEventDispatcherByUid(uid);
  if (!dispatcher) return;
  dispatcher->ToBeDeletedEd();
  _evDispatcherList->rawset(uid, value::Value());
}

// Throws for an unknown uid, where DestroyEventDispatcherEd just returns.
std::int64_t BluePrint::AddArgForEventDispatcherEd(std::int64_t uid) {
  MarkModifiedBy("AddArgForEventDispatcherEd");
  BlueEventDispatcherPtr dispatcher = GetEventDispatcherByUid(uid);
  if (!dispatcher) throw value::Error("dispatcher " + std::to_string(uid) + " not found");
  return dispatcher->AddArgumentEd();
}

void BluePrint::RemoveArgForEventDispatcherEd(std::int64_t uid, std::int64_t position) {
  MarkModifiedBy("RemoveArgForEventDispatcherEd");
  BlueEventDispatcherPtr dispatcher = GetEventDispatcherByUid(uid);
  if (!dispatcher) throw value::Error("dispatcher " + std::to_string(uid) + " not found");
  dispatcher->RemoveArgumentEd(position);
}

// Null when nothing is stored under the uid or the entry is no dispatcher, so each caller decides
// whether that is an error.
std::shared_ptr<BlueEventDispatcher> BluePrint::GetEventDispatcherByUid(std::int64_t uid) const {
  return std::dynamic_pointer_cast<BlueEventDispatcher>(_evDispatcherList->rawget(uid).asTable());
}

// An unknown kind and a node that could not be built both end in the same throw, so the result is
// never null.
BlueNodePtr BluePrint::CreateCallFtnNode(double x, double y, const CallNodeRequest& request) {
  MarkModifiedBy("CreateCallFtnNode");
  std::optional<value::Values> args = CallNodeArguments(request);
  BlueNodePtr node = args ? AddBluePrintNodeEd(value::Value(kFuncCallNodePath), x, y, *args) : nullptr;
  if (!node) throw value::Error("CreateCallFtnNode nil");
  return node;
}

// Reading and writing use different node classes but take the same three arguments in the same
// order. Null when the class is not found.
BlueNodePtr BluePrint::CreateVarRefNode(double x, double y, const value::Value& component,
                                        const std::string& varName, bool set, bool local) {
  MarkModifiedBy("CreateVarRefNode");
  const char* path = set ? "bluecore.variable.setvariable_ref" : "bluecore.variable.getvariable_ref";
  return AddBluePrintNodeEd(value::Value(path), x, y, {component, value::Value(varName), value::Bool(local)});
}

BlueNodePtr BluePrint::CreateCompRefNode(const value::Value& object, double x, double y) {
  MarkModifiedBy("CreateCompRefNode");
  // An object that passes the test against tamrixcore's Node type gets the node reference class;
  // anything else is taken as a component.
  const bool sceneNode =
      core::types::TypeIsTypeOrDriverType(object, NativeTypeValue(tamrixcore::Node::Type()));
  const char* path = sceneNode ? "bluecore.reference.blue_node_ref" : "bluecore.reference.blue_comp_ref";
  return AddBluePrintNode(value::Value(path), x, y, {object});
}

BlueNodePtr BluePrint::CreateBlueprintRefNodeEd(const value::Value& component, double x, double y) {
  MarkModifiedBy("CreateBlueprintRefNodeEd");
  return AddBluePrintNodeEd(value::Value("bluecore.reference.blueprint_ref"), x, y, {component});
}

// Component and instance go to _OnConstruct here, whereas CreateBlueprintRefNodeEd passes its
// component to EditorCreate.
BlueNodePtr BluePrint::CreateScriptCompInsRefNode(const value::Value& component, const value::Value& instance,
                                                  double x, double y) {
  MarkModifiedBy("CreateScriptCompInsRefNode");
  return AddBluePrintNode(value::Value("bluecore.reference.blue_scriptcomp_ins_ref"), x, y,
                          {component, instance});
}

// The arguments are positional, so component, index and name must stay in this order.
BlueNodePtr BluePrint::CreateCameraPostEffectRefNode(const value::Value& component, const value::Value& index,
                                                     const value::Value& name, double x, double y) {
  MarkModifiedBy("CreateCameraPostEffectRefNode");
  return AddBluePrintNode(value::Value("bluecore.reference.blue_camera_posteffect_ref"), x, y,
                          {component, index, name});
}

}  // namespace glimmora::blueprint
