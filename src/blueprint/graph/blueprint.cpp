/*
 * Builds, wakes and tears down a blueprint graph, and ties it to the script-side class record that
 * creates it. Class() registers the stored member names and the operations callable by name;
 * construction through that record then runs Init, which makes the empty lists, the self node and
 * the context. Stored members pass through GetBound and SetBound, so a load can replace those
 * lists. On awake, _AwakeProcess records the host node, wakes the member functions and calls
 * OnDeserializeDone, which rebuilds the run-time indexes from the stored node list.
 */
#include "blueprint/graph/blueprint.h"

#include <memory>
#include <stdexcept>

#include "blueprint/core/markers.h"
#include "blueprint/graph/blue_context.h"
#include "blueprint/graph/node_classes.h"
#include "core/script_class.h"
#include "runtime/runtime.h"

#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/blue_single.h"
#include "blueprint/core/registered_class.h"
#include "blueprint/graph/terminal_nodes.h"
#include "blueprint/members/blue_event_dispatcher.h"
#include "core/logging.h"
#include "core/members/member_register.h"
#include "platform/tamrixcore/node.h"
#include "runtime/local_count.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

// Each name here has a matching branch in both GetBound and SetBound. A new stored member needs
// all three places, since those two answer false for a name they do not list.
constexpr std::string_view kStored[] = {
    "_UID", "bluePrintNodeList", "bluePrintLinkList", "bluePrintVariableList", "_clsName", "_clsId",
    "_isP", "_version",          "blueFunctionList",  "_evDispatcherList"};

// The number of blueprints this runtime made (display indexes start at 1).
std::int64_t NextDisplayIndex(runtime::Runtime& rt) {
  // The address of this static identifies the counter within the runtime; its value is never read.
  static const char key = 0;
  return runtime::NextInCount(rt, &key);
}

// Keeps the list members non-null: a value that is no table becomes a new empty table, so the
// loops that dereference a list need no null check.
value::TablePtr TableOr(const value::Value& value) {
  value::TablePtr table = value.asTable();
  return table ? table : value::Table::Make();
}

// A node handle answers by its own prefab path. Otherwise a table's "PrefabPath" field decides:
// "a/b" gives true, while "" or a value that is no string gives false.
bool HostIsPrefab(const value::Value& host) {
  if (auto node = host.asHandleOf<tamrixcore::Node>()) return !node->GetPrefabPath().empty();
  if (value::TablePtr table = host.asTable())
    if (const value::Value path = table->get("PrefabPath"); path.isString()) return !path.asString()->empty();
  return false;
}

// The class operations the type registry asks a blueprint for.
void DefineClassOperations(value::ClassRecord& cls) {
  core::Describe<BluePrint>(cls)
      .Method("GetClassId", [](const BluePrint& self) { return self.GetClassId(); })
      .Method("GetClassName", [](const BluePrint& self) { return value::Value(self.GetClassName()); })
      .Method("SetClassID", [](BluePrint& self, const value::Value& id,
                               const value::Value& name) { self.SetClassID(id, name); })
      // The load's compile pass reaches every graph it read through these two.
      .Method("CompileCode",
              [](BluePrint& self, value::Truthy editor) { return self.CompileCode(editor.on); })
      .Method("Run", [](BluePrint& self) { self.Run(); });
}

// Entries that are not strings are skipped and the order is kept, so {"a", 5, "b"} gives "a", "b".
// A value that is no table gives an empty list.
std::vector<std::string> PathList(const value::Value& list) {
  std::vector<std::string> paths;
  if (value::TablePtr table = list.asTable())
    for (std::int64_t i = 1; i <= table->length(); ++i)
      if (const std::string* path = table->rawget(i).asString()) paths.push_back(*path);
  return paths;
}

// The editing operations that reach a data input's resource files, and the dependency hooks.
void DefineDependencyOperations(value::ClassRecord& cls) {
  core::Describe<BluePrint>(cls)
      .Method("DeleteBlueNode", [](BluePrint& self, std::int64_t uid) { self.DeleteBlueNode(uid); })
      // An editor's request: a uid that is no integer deletes nothing and answers false.
      .Method("DeleteNodePin",
              [](BluePrint& self, const value::Value& uid, std::optional<std::string> direction) {
                const std::optional<std::int64_t> whole = uid.asInteger();
                if (!whole) return false;
                // The view points into the `direction` parameter, which outlives this call. An
                // absent direction stays absent instead of becoming an empty string.
                return self.DeleteNodePin(
                    *whole, direction ? std::optional<std::string_view>(*direction) : std::nullopt);
              })
      .Method("RemoveInputDependency",
              [](BluePrint& self, const std::shared_ptr<BlueNode>& node, const value::TablePtr& pin) {
                // The method takes references, so a missing node or pin has to be dropped here,
                // before either is dereferenced.
                if (node && pin) self.RemoveInputDependency(*node, *pin);
              })
      .Method(
          "_RemoveInputDependency",
          [](BluePrint& self, const value::Value& paths) { self._RemoveInputDependency(PathList(paths)); })
      .Method("RefreshDependencyResource",
              [](BluePrint& self, const value::Value& from, const value::Value& to) {
                self.RefreshDependencyResource(from, to);
              });
}

}  // namespace

// The factory only allocates the object with its runtime; the constructor callback then runs Init
// on it. A class extending this one needs both steps, because Init asks for the runtime and for
// shared ownership.
value::ClassPtr BluePrint::Class() {
  return RegisteredOr("BluePrint", [](runtime::Runtime& runtime) {
    // Made by type name (a bundle's blueprint record), the blueprint sets up its graph as Make does.
    value::ClassPtr cls =
        core::DefineClass<BluePrint>(core::OrvelBehavior::Class(runtime.Get<value::ClassTable>()),
                                     "BluePrint", [](BluePrint& self, const value::Values&) { self.Init(); });
    // The runtime is captured by reference and handed to each blueprint as a plain pointer, so it
    // must outlive the record and the blueprints made from it.
    cls->setFactory([&runtime] { return std::make_shared<BluePrint>(runtime); });
    for (std::string_view name : kStored) core::MemberRegister(cls, name);
    DefineClassOperations(*cls);
    DefineDependencyOperations(*cls);
    return cls;
  });
}

std::shared_ptr<BluePrint> BluePrint::Make() {
  return core::ConstructAs<BluePrint>(Class());
}

// A default-constructed blueprint has no runtime, so this throws for it rather than dereferencing
// null. Init, TypeRegistry and Markers all get their services through here.
runtime::Runtime& BluePrint::OwnRuntime() const {
  if (!runtime_) throw std::logic_error("BluePrint: made without its class record");
  return *runtime_;
}

BlueRtti& BluePrint::TypeRegistry() const {
  return OwnRuntime().Get<BlueRtti>();
}

const BlueMarkers& BluePrint::Markers() const {
  return OwnRuntime().Get<BlueMarkers>();
}

// Kept apart from the constructor because shared_from_this works only once a shared_ptr owns the
// object. Until this has run the list members are null.
void BluePrint::Init() {
  runtime::Runtime& rt = OwnRuntime();
  BlueSingle& single = rt.Get<BlueSingle>();
  single.init();
  rt.Get<BlueNodeClasses>().InstallLibrary(rt);
  LogTrackedOperations(rt);
  core::LOG("BluePrint:new call");
  bluePrintNodeList = value::Table::Make();
  bluePrintLinkList = value::Table::Make();
  bluePrintVariableList = value::Table::Make();
  blueFunctionList = value::Table::Make();
  _evDispatcherList = value::Table::Make();
  // A new graph starts at the current version; a load that sets "_version" overwrites it with the
  // stored value.
  _version = value::Int(blueprint_defined::VERSION);
  displayIndex = NextDisplayIndex(rt);
  core::WARNING(" self.displayIndex --- " + std::to_string(displayIndex));
  if (blueprint_defined::LEAK_DEBUG)
    core::ERROR("^^^^^^^^^ BluePrint new called:" + std::to_string(displayIndex));
  // Throws std::bad_weak_ptr if no shared_ptr owns the blueprint.
  _selfNode = BlueSelfNode::Make(std::static_pointer_cast<BluePrint>(shared_from_this()));
  context_ = BlueContext::Make(std::static_pointer_cast<BluePrint>(shared_from_this()), single);
}

// The list is null when Init never ran, hence the check. Entries that are not BlueNode objects are
// passed over.
BluePrint::~BluePrint() {
  // Producers and successors hold each other strongly: let go of the compiled links.
  if (bluePrintNodeList)
    for (const auto& [uid, node] : *bluePrintNodeList)
      if (auto blueNode = std::dynamic_pointer_cast<BlueNode>(node.asTable())) blueNode->ClearCompiled();
  if (blueprint_defined::LEAK_DEBUG)
    core::ERROR("^^^^^^^^^ BluePrint CG called:" + std::to_string(displayIndex));
}

void BluePrint::_OnAwake() {
  _AwakeProcess();
}

// The order matters: the host is stored under THIS and the prefab state is set before member
// functions and nodes wake, since HostNode() reads that field.
void BluePrint::_AwakeProcess() {
  const value::Value host = rawget("Node");
  core::LOG("[_OnAwake] self.Node " + value::ToText(host));
  rawset(blueprint_defined::THIS, host);
  SetPrefab(HostIsPrefab(host));
  for (const auto& [uid, function] : *blueFunctionList)
    if (function.isTable()) core::CallMethod(function, "_OnAwake", {host});
  OnDeserializeDone();
  // Logs the flag as it was before this awake, so a first awake prints "false".
  core::LOG("awake it " + std::string(_isAwake ? "true" : "false") + "," + core::GetObjectID(this));
  // Set last, so lookups made while the graph is still loading count as made before awake;
  // GetVariableInfo reports a missing variable only after it.
  _isAwake = true;
}

// Works in two passes over the nodes. The first fills the lookup map and the event, tick and delay
// indexes; only then does the second call _OnDeserializePost, so a node's hook can find any other
// node or pin by uid, whatever the list order.
void BluePrint::OnDeserializeDone() {
  MarkModifiedBy("OnDeserializeDone");
  for (const auto& [uid, value] : *bluePrintNodeList) {
    auto node = std::dynamic_pointer_cast<BlueNode>(value.asTable());
    if (!node) continue;
    // Indexed by the node's own uid, not by its key in the list. A repeated call overwrites the
    // same entries rather than adding duplicates.
    bluePrintAllList[node->uid] = value;
    if (node->IsNodeType(blueprint_defined::EVENT_FUNCTION_NODE)) {
      bluePrintEventGraph[node->uid] = node;
      core::LOG("Found Event Node !");
    }
    // The indexes are independent, so one node may be in several. They are ordered maps, so
    // walking one visits nodes by ascending uid.
    if (node->cls()._OnTickCallBack) onTickCallbackList[node->uid] = node;
    if (node->NeedsDelay()) {
      DelayNodeList[node->uid] = node;
      core::LOG("Found Delay Type Node !");
    }
    RegisterPins(*node);
  }
  // Runs once all nodes and pins are registered, and before the nodes' post-load hooks, which can
  // therefore rely on variables that have finished loading.
  WakeVariables();
  for (const auto& [uid, value] : *_evDispatcherList)
    if (auto dispatcher = std::dynamic_pointer_cast<BlueEventDispatcher>(value.asTable()))
      dispatcher->SetOwner(std::static_pointer_cast<BluePrint>(shared_from_this()));
  for (const auto& [uid, value] : *bluePrintNodeList)
    if (auto node = std::dynamic_pointer_cast<BlueNode>(value.asTable())) node->_OnDeserializePost();
  core::LOG("Done");
}

// For a name that is not a stored member it answers false and leaves `out` untouched.
bool BluePrint::GetBound(std::string_view name, value::Value& out) const {
  if (name == "_UID")
    out = value::Int(_UID);
  else if (name == "bluePrintNodeList")
    out = value::Value(bluePrintNodeList);
  else if (name == "bluePrintLinkList")
    out = value::Value(bluePrintLinkList);
  else if (name == "bluePrintVariableList")
    out = value::Value(bluePrintVariableList);
  else if (name == "_clsName")
    out = value::Value(_clsName);
  else if (name == "_clsId")
    out = _clsId;
  else if (name == "_isP")
    out = _isP;
  else if (name == "_version")
    out = _version;
  else if (name == "blueFunctionList")
    out = value::Value(blueFunctionList);
  else if (name == "_evDispatcherList")
    out = value::Value(_evDispatcherList);
  else
    return false;
  return true;
}

// A stored value of the wrong type is replaced, not refused: a list becomes an empty table, the
// class name an empty string and `_UID` 0. Because _NextID increments before returning, a stored
// `_UID` of 41 makes the next id 42. `_clsId`, `_isP` and `_version` are kept exactly as given,
// which lets IsPrefabNilEd tell an absent `_isP` from a false one.
bool BluePrint::SetBound(std::string_view name, const value::Value& value) {
  if (name == "_UID")
    _UID = value.asInteger().value_or(0);
  else if (name == "bluePrintNodeList")
    bluePrintNodeList = TableOr(value);
  else if (name == "bluePrintLinkList")
    bluePrintLinkList = TableOr(value);
  else if (name == "bluePrintVariableList")
    bluePrintVariableList = TableOr(value);
  else if (name == "_clsName")
    _clsName = value.asString() ? *value.asString() : std::string();
  else if (name == "_clsId")
    _clsId = value;
  else if (name == "_isP")
    _isP = value;
  else if (name == "_version")
    _version = value;
  else if (name == "blueFunctionList")
    blueFunctionList = TableOr(value);
  else if (name == "_evDispatcherList")
    _evDispatcherList = TableOr(value);
  else
    return false;
  return true;
}

}  // namespace glimmora::blueprint
