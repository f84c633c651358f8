/*
 * Connects the blueprint readers to a runtime and creates the graphs that blueprint components
 * hold. InstallBlueprintReading fills the reader slots, the pin info hook, the child creator and,
 * if unset, the function maker. LazyInitialization is left until a reader or the child creator
 * first needs the classes. The installed readers keep references to the runtime's GraphMakers and
 * BlueNodeClasses, so both must outlive the slots.
 */
#include "blueprint/core/blue_single.h"
#include "blueprint/core/editor_mode.h"
#include "blueprint/core/markers.h"
#include "blueprint/graph/any_type_node.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/graph/dynamic_node.h"
#include "blueprint/graph/node_classes.h"
#include "blueprint/graph/pin_info.h"
#include "blueprint/members/blue_event_dispatcher.h"
#include "blueprint/members/blue_function.h"
#include "blueprint/members/blue_scene.h"
#include "blueprint/members/function_pin_info.h"
#include "blueprint/reading/blueprint_reading.h"

#include "blueprint/reading/graph_readers.h"
#include "blueprint/variable/blue_variable_info.h"
#include "bundle_loading/blueprint_readers.h"
#include "core/bundle/bundle_system.h"
#include "core/logging.h"
#include "engine/bundle_hooks/native_type_hooks.h"
#include "value/error.h"
#include "value/text_form.h"

namespace glimmora::blueprint {

void LazyInitialization() {
  static const char key = 0;
  runtime::Runtime& rt = runtime::Current();
  // Once is keyed by the address of key and is asked before any work, so later calls on the same
  // runtime fall out here.
  if (!rt.Once(&key)) return;
  core::WARNING("LazyInitialization Blue Component");
  // The Class() and BaseRecord() results are dropped; these calls are made for the registration
  // they cause.
  BlueVariableInfo::Class();
  BlueFunctionPinInfo::Class();
  rt.Get<BlueSingle>().init();
  BluePrint::Class();
  BlueScene::Class();
  BlueFtnLib::Class();
  BlueEventDispatcher::Class();
  BluePinInfo::Class();
  BlueDynamicAnyTypePinsNode::BaseRecord();
  BlueDynamicNoDesNode::BaseRecord();
  rt.Get<BlueMarkers>();  // ArrayItemWrap and BlueprintSelf, stored under their class names
  rt.Get<BlueNodeClasses>().InstallLibrary(rt);
}

namespace {

// Compares the key's text form with the four script paths and instance keys that mark a blueprint
// or scene instance.
bool IsInstanceKey(const value::Value& key) {
  const std::string text = value::ToText(key);
  return text == blueprint_defined::BlueprintScriptPath || text == blueprint_defined::ScenePath ||
         text == blueprint_defined::BlueprintInstanceKey || text == blueprint_defined::SceneInstanceKey;
}

}  // namespace

value::Value BlueCompDeserializeInit(const value::Value&, const value::Value& typeName,
                                     const value::Value& key) {
  LazyInitialization();
  const std::string name = value::ToText(typeName);
  // This check comes before the type name is looked at. In editor mode "BluePrint" with an unknown
  // key throws, while outside editor mode the same arguments make a blueprint.
  if (IsEditorMode() && !IsInstanceKey(key)) {
    // A name ending in "]", such as "Foo[]", gets an empty table and a warning instead of the
    // error.
    if (!name.empty() && name.back() == ']') {
      core::WARNING("BlueCompDeserializeInit typename not found " + name);
      return value::Value(value::Table::Make());
    }
    throw value::Error("BlueCompDeserializeInit path error:" + name + value::ToText(key));
  }
  if (name == "BluePrint") return value::Value(BluePrint::Make());
  if (name == "BlueScene") {
    // With no scene maker set, control falls through to the warning below and the result is
    // absent.
    if (const auto& make = runtime::Current().Get<GraphMakers>().scene) return make();
  }
  core::WARNING("BlueCompDeserializeInit typename not found " + name);
  return {};
}

void InstallBlueprintReading(runtime::Runtime& rt) {
  auto& slots = rt.Get<bundle_loading::BlueprintReaderSlots>();
  const GraphMakers& graphMakers = rt.Get<GraphMakers>();
  const BlueNodeClasses& classes = rt.Get<BlueNodeClasses>();
  // Adapts a three-argument reader to the two-argument slot form. The reader is copied, but the
  // makers are held by reference, so a maker set after installation is still seen; the function
  // maker set at the end of this method relies on that.
  const auto withMakers = [&graphMakers](auto reader) {
    return [&graphMakers, reader](const core::bundle::RecordView& record, const value::Values& args) {
      return reader(record, args, graphMakers);
    };
  };
  slots.Install("BluePrint", onBluePrint);
  slots.Install("BlueScene", withMakers(onBlueScene));
  slots.Install("BlueFunction", withMakers(onBlueFunction));
  slots.Install("BlueFtnLib", withMakers(onBlueFtnLib));
  slots.Install("BlueEventDispatcher", onBlueEventDispatcher);
  slots.Install("BlueVariableInfo", onBlueVariableInfo);
  slots.Install("BlueFunctionPinInfo", onBlueFunctionInfo);
  // The five names share one reader, because the class comes from the record's luaPath and not
  // from the stored type name.
  for (std::string_view node : {"BlueNode", "BlueAnyTypeNode", "BlueDynamicNode",
                                "BlueDynamicAnyTypePinsNode", "BlueDynamicNoDesNode"})
    slots.Install(node, [&classes](const core::bundle::RecordView& record, const value::Values& args) {
      return onBlueNode(record, args, classes);
    });
  for (std::string_view obsolete : {"IrisType", "Face106Type", "FaceAttributeType", "Advance134Type"})
    slots.Install(obsolete, OnBlueNil);
  rt.Get<core::bundle::BundleSystem>().OnDeserialize("BluePinInfo", FillPinInfo);
  engine::BlueprintChildCreator(rt) = BlueCompDeserializeInit;
  // Member functions are read as function graphs of the graph being read (its stored members give
  // the name and uid); a library's functions have no owner.
  auto& makers = rt.Get<GraphMakers>();
  // A function maker that is already set is kept.
  if (!makers.function)
    makers.function = [](const value::Value& owner) {
      // An absent owner, or one that is not a BluePrint, becomes a null pointer here, and the
      // function is made without an owner.
      return value::Value(BlueFunction::Make(std::dynamic_pointer_cast<BluePrint>(owner.asTable()), "", 0));
    };
}

}  // namespace glimmora::blueprint
