#include "blueprint/core/class_creation.h"

#include <string>

#include "blueprint/utility/blue_utility.h"
#include "core/logging.h"
#include "core/object_model.h"
#include "core/types/type_tests.h"
#include "core/value/text_form.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/script_component.h"

namespace glimmora::blueprint {

namespace {

// The node's blueprint component: an engine node's component, or a script node's field.
core::Value BlueprintComponentOf(const core::Value& node) {
  if (auto native = node.asHandleOf<tamrixcore::Node>())
    return core::Value(native->GetComponent(tamrixcore::CT_BLUEPRINT));
  return core::types::CallIfAnswers(node, "GetComponent", {core::Int(tamrixcore::CT_BLUEPRINT)});
}

}  // namespace

decltype(RttiOperations::literal) ClassLiteral(core::ClassPtr blueprintSelf) {
  return [blueprintSelf](const core::Value&, const core::Value& value) -> core::Value {
    const core::Table* t = value.tablePointer();
    if (t && !t->isClassRecord() && core::IsType(*t, blueprintSelf)) return value;
    return {};
  };
}

core::Value CreateClassValue(const core::Value& type, const core::Value& metadata, const core::Values&) {
  if (metadata.isNil()) return {};
  core::Value instance = BlueUtility::GetIns(BlueprintComponentOf(metadata));
  if (instance.isAbsent()) {
    core::WARNING("the node holds no blueprint instance for the class " +
                  core::ToText(core::types::CallIfAnswers(type, "GetClassId")));
    return {};
  }
  core::Value actual = core::types::CallIfAnswers(instance, "GetClassId");
  if (!core::types::CallIfAnswers(type, "IsSameClassId", {actual}).truthy()) {
    core::ERROR("Class ID not matched actual:" + core::ToText(actual) +
                " wanted:" + core::ToText(core::types::CallIfAnswers(type, "GetClassId")));
    return {};
  }
  return instance;
}

}  // namespace glimmora::blueprint
