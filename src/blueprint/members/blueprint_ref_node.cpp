// BlueprintRef: the blueprint of a blueprint component, its output typed by the blueprint's class.
#include "blueprint/core/blue_rtti.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/members/reference_nodes.h"
#include "blueprint/members/reference_support.h"
#include "blueprint/utility/blue_utility.h"
#include "core/logging.h"
#include "runtime/runtime.h"
#include "value/bound_value.h"

namespace glimmora::blueprint {

void BlueprintRef::_OnBeginCreateEd(const value::Values& args) {
  BlueDynamicNoDesNode::_OnBeginCreateEd(args);
  value::Unpack(args, refComp);
  // A component without a blueprint does not stop the creation; SetupOutput then returns early and
  // leaves the output as it was.
  refBlue = BlueUtility::GetIns(refComp);
  SetupOutput();
}

void BlueprintRef::SetupOutput() {
  PinInfoPtr info = OwnInfo(blueprint_defined::PIN_DATA_OUTPUT, 1);
  auto blueprint = std::dynamic_pointer_cast<BluePrint>(refBlue.asTable());
  if (!info || !blueprint) return;
  const value::Value type = OwnRuntime().Get<BlueRtti>().GetRttiByClsId(blueprint->GetClassId());
  // When the class id has no type, the output keeps its former type, but its name and tips are
  // still refreshed below.
  if (!type.isAbsent()) info->rtti = type;
  info->defaultValue = {};
  info->name = references::HostNodeName(refComp);
  info->tips = "Reference of " + info->name;
}

void BlueprintRef::_OnDeserializePost() {
  // Cleared before the checks so that an early return cannot leave a blueprint from before the
  // read.
  refBlue = {};
  if (value::isNil(refComp)) {
    core::WARNING("[BlueprintRef] the blueprint component is missing");
    return;
  }
  refBlue = BlueUtility::GetIns(refComp);
  if (refBlue.isAbsent()) {
    core::WARNING("[BlueprintRef] the blueprint is missing");
    return;
  }
  SetupOutput();
}

bool BlueprintRef::_OnCompile() {
  // Drops the text of an earlier failure, which would otherwise outlast a successful compile.
  compileResult.reset();
  if (value::isNil(refComp)) {
    compileResult = "component is lost";
    return false;
  }
  refBlue = BlueUtility::GetIns(refComp);  // the component may have lost its instance since
  if (value::isNil(refBlue)) {
    compileResult = "blueprint is lost";
    return false;
  }
  return true;
}

void BlueprintRef::SyncEd() {
  // Works with the refBlue found at creation, load or the last compile; it does not ask the
  // component again.
  if (!value::isNil(refBlue) && !value::isNil(refComp)) SetupOutput();
}

// refBlue is not listed, since it is looked up from refComp again after loading and at each
// compile.
const references::BoundFields<BlueprintRef> BlueprintRef::kBoundFields = {
    {"refComp", &BlueprintRef::refComp}};

}  // namespace glimmora::blueprint
