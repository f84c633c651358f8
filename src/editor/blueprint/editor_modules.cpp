// Script bindings: the operations reach their services through the runtime they were made for (held
// by pointer; the runtime outlives its script host and the modules in it).
#include "editor/blueprint/editor_modules.h"

#include <memory>
#include <optional>
#include <string>

#include "blueprint/graph/blue_node.h"
#include "blueprint/graph/blueprint.h"
#include "editor/blueprint/blue_debug.h"
#include "editor/blueprint/blue_utility_ed.h"
#include "platform/tamrixcore/scene.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "value/class_table.h"
#include "value/table_operation.h"

namespace glimmora::editor::blueprint {
namespace {

namespace bp = ::glimmora::blueprint;
using value::Value;
using value::Values;

// A null pointer becomes an absent value, so scripts read nil for a map that is not set.
Value TableOrNil(const value::TablePtr& table) {
  return table ? Value(table) : Value();
}

// Copies one way, from service to table: a value a script writes into these fields does not reach
// the service and is overwritten by the next mirroring.
void MirrorDebug(value::Table& module, const BlueDebug& debug) {
  module.rawset("isDebugYield", value::Bool(debug.isDebugYield));
  module.rawset("isAllowYield", value::Bool(debug.isAllowYield));
}

void MirrorUtility(value::Table& module, const BlueUtilityEd& utility) {
  // Tables are passed by reference, so a change inside one shows at once; mirroring matters when
  // the service points a field to another table or flips the flag.
  module.rawset("OnlyOneNodeMap", Value(utility.OnlyOneNodeMap));
  module.rawset("EDITOR_DEBUG_ON", value::Bool(utility.EDITOR_DEBUG_ON));
  module.rawset("blueFtnLibMapInEditor", TableOrNil(utility.blueFtnLibMapInEditor));
  module.rawset("blueFtnLibMapInGame", TableOrNil(utility.blueFtnLibMapInGame));
  module.rawset("changedata", Value(utility.changedata));
}

value::TablePtr BlueDebugModule(runtime::Runtime& runtime) {
  BlueDebug* debug = &runtime.Get<BlueDebug>();
  value::TablePtr module = value::Table::Make();
  // The observer reports later changes, so the fields are filled once by hand first.
  MirrorDebug(*module, *debug);
  // The weak pointer keeps the service from holding the module alive; once the table is gone the
  // observer does nothing. The service itself is captured raw, as it is in the operations below,
  // so it must outlive the module's functions.
  debug->SetObserver([weak = std::weak_ptr<value::Table>(module), debug] {
    if (const value::TablePtr held = weak.lock()) MirrorDebug(*held, *debug);
  });
  value::TableOperations(runtime.Get<value::ClassTable>(), module, "BlueDebug")(
      "Update", [debug](const tamrixcore::ScenePtr& scene, double def) { debug->Update(scene, def); })(
      "AfterRender", [debug](const tamrixcore::ScenePtr& scene, double def) {
        debug->AfterRender(scene, def);
      })("DebugYield", [debug]() { debug->DebugYield(); })("DebugContinue", [debug]() {
    debug->DebugContinue();
  })("DebugReset", [debug]() { debug->DebugReset(); })("SetAllowYield", [debug](bool isAllow) {
    debug->SetAllowYield(isAllow);
  })("GetAllowYield", [debug]() { return debug->GetAllowYield(); })("isYield", [debug]() {
    return debug->isYield();
  });
  return module;
}

value::TablePtr BlueUtilityEdModule(runtime::Runtime& runtime) {
  BlueUtilityEd* utility = &runtime.Get<BlueUtilityEd>();
  value::TablePtr module = value::Table::Make();
  MirrorUtility(*module, *utility);
  // SetObserver keeps a single observer, so making this module a second time moves the mirroring
  // to the new table and the earlier one stops following.
  utility->SetObserver([weak = std::weak_ptr<value::Table>(module), utility] {
    if (const value::TablePtr held = weak.lock()) MirrorUtility(*held, *utility);
  });
  using BlueNodePtr = std::shared_ptr<bp::BlueNode>;
  value::TableOperations(runtime.Get<value::ClassTable>(), module, "BlueUtilityEd")(
      "BlueDebugYield",
      [utility](const BlueNodePtr& node) {
        // BlueDebugYield takes a reference, so a call without a node is dropped here.
        if (node) utility->BlueDebugYield(*node);
      })("PushChangeData", [utility]() { return utility->PushChangeData(); })(
      "RefreshPrefabBlueprintClass",
      [utility](const std::string& scenefile, std::optional<std::string> exclude) {
        utility->RefreshPrefabBlueprintClass(scenefile, exclude);
      })("ClearBlueprintClass", [utility]() { utility->ClearBlueprintClass(); })(
      "_CheckClassIdConflictEd", [utility](const std::shared_ptr<bp::BluePrint>& blueprint) {
        utility->_CheckClassIdConflictEd(blueprint);
      })("PushBlueLibToPrefab", [utility]() {
    utility->PushBlueLibToPrefab();
  })("PopBlueLibFromPrefab", [utility]() {
    utility->PopBlueLibFromPrefab();
  })("IndexContext", [](const Value& target, const Value& keys) {
    // No result and an absent result look the same to a script: both arrive as nil.
    return BlueUtilityEd::IndexContext(target, keys).value_or(Value());
  })("GetIconColor", [](const Value& type) {
    return BlueUtilityEd::GetIconColor(type);
  })("GetInsByNode", [](const Value& node) {
    return BlueUtilityEd::GetInsByNode(node);
  })("CheckExecRing", [](const BlueNodePtr& head, const value::TablePtr& pinList) {
    // Without a head node or a pin table the answer is one false and no second value; otherwise
    // the script gets two, the flag and the node where the ring closes, which is absent when there
    // is no ring.
    if (!head || !pinList) return Values{value::Bool(false)};
    // The lookup borrows pinList by reference, which holds because CheckExecRing calls it before
    // returning and does not keep it.
    const auto [ring, at] =
        BlueUtilityEd::CheckExecRing(*head, [&pinList](std::int64_t uid) { return pinList->rawget(uid); });
    return Values{value::Bool(ring), at};
  })("ClearPinExtraLabel", [](const value::TablePtr& pinList) {
    if (pinList) BlueUtilityEd::ClearPinExtraLabel(*pinList);
  })("IsCallNode", [](const BlueNodePtr& node) { return BlueUtilityEd::IsCallNode(node.get()); });
  return module;
}

}  // namespace

// Besides registering, building each module sets its service's observer; the fields follow the
// service from here on.
void RegisterEditorModules(runtime::Runtime& runtime) {
  script::ScriptHost& host = runtime.Get<script::ScriptHost>();
  host.RegisterModule(std::string(kBlueDebugModule), Value(BlueDebugModule(runtime)));
  host.RegisterModule(std::string(kBlueUtilityEdModule), Value(BlueUtilityEdModule(runtime)));
}

}  // namespace glimmora::editor::blueprint
