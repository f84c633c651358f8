/*
 * Checks components linked to an event node in the editor, and recompiles the node when the editor
 * updates it.
 */
#include "blueprint/templates/component_event_node.h"

#include <string>

#include "blueprint/templates/linked_input.h"
#include "blueprint_defined/bluedefined.h"
#include "core/logging.h"

namespace glimmora::blueprint {

void ComponentEventNode::_OnLink(const value::TablePtr& pin, const BlueNodePtr& other,
                                 const value::TablePtr&) {
  const value::Value held = CheckLinkedComponentEd(pin, other);
  // An absent component is not reported here. A wrong type is logged, but the link is not undone
  // by this method.
  if (!held.isAbsent() && !_HasType(held)) core::ERROR(std::string(blueprint_defined::EHINT::NOT_ENABLE));
}

void ComponentEventNode::_OnUnLink(const value::TablePtr& pin) {
  ReportUnlinkedComponentEd(pin);
}

void ComponentEventNode::_OnUpdateByEditor() {
  BlueNode::_OnUpdateByEditor();
  // Compiles after the base update, so it works on the state that update leaves.
  _OnCompile();
}

}  // namespace glimmora::blueprint
