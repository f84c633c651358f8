/*
 * Turns what is given for a blueprint class type into the value used at run time. ClassLiteral
 * lets only a self marker through, while CreateClassValue goes from a node to its blueprint
 * component, then to the instance held there, and checks its class id. A missing instance or a
 * wrong class is logged and gives nothing.
 */
#include "blueprint/core/class_creation.h"

#include <string>

#include "blueprint/utility/blue_utility.h"
#include "core/logging.h"
#include "core/object_model.h"
#include "core/types/type_tests.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/script_component.h"
#include "value/text_form.h"

namespace glimmora::blueprint {

namespace {

// The node's blueprint component: an engine node's component, or a script node's field.
value::Value BlueprintComponentOf(const value::Value& node) {
  // A native handle is tried first; any other node is asked by method name for the same component
  // number.
  if (auto native = node.asHandleOf<tamrixcore::Node>())
    return value::Value(native->GetComponent(tamrixcore::CT_BLUEPRINT));
  return core::types::CallIfAnswers(node, "GetComponent", {value::Int(tamrixcore::CT_BLUEPRINT)});
}

}  // namespace

decltype(RttiOperations::literal) ClassLiteral(value::ClassPtr blueprintSelf) {
  return [blueprintSelf](const value::Value&, const value::Value& value) -> value::Value {
    const value::Table* t = value.tablePointer();
    // The class record itself is refused, so only an instance passes, and that same instance is
    // answered.
    if (t && !t->isClassRecord() && core::IsType(*t, blueprintSelf)) return value;
    return {};
  };
}

value::Value CreateClassValue(const value::Value& type, const value::Value& metadata, const value::Values&) {
  // Nil metadata is an unset reference and is answered without a log.
  if (metadata.isNil()) return {};
  value::Value instance = BlueUtility::GetIns(BlueprintComponentOf(metadata));
  if (instance.isAbsent()) {
    core::WARNING("the node holds no blueprint instance for the class " +
                  value::ToText(core::types::CallIfAnswers(type, "GetClassId")));
    return {};
  }
  value::Value actual = core::types::CallIfAnswers(instance, "GetClassId");
  // The wanted type decides the match, and both ids are logged on failure, so an instance of
  // another class is not handed on.
  if (!core::types::CallIfAnswers(type, "IsSameClassId", {actual}).truthy()) {
    core::ERROR("Class ID not matched actual:" + value::ToText(actual) +
                " wanted:" + value::ToText(core::types::CallIfAnswers(type, "GetClassId")));
    return {};
  }
  return instance;
}

}  // namespace glimmora::blueprint
