/*
 * Runs the shared life of a presence node: compiling demands a linked component of the right kind,
 * Run registers the entry under that component's path, and each event turns its parameters into a
 * yes or no. That answer feeds both the output and the presence rule, whose result the exec choice
 * reads afterwards. Subclasses supply the event id, the type check and the presence test.
 */
#include "blueprint_nodes/event/presence_event_node.h"

#include "blueprint/core/editor_mode.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/templates/linked_input.h"
#include "blueprint/templates/overlay_base.h"
#include "blueprint_events/event_dispatcher.h"
#include "core/logging.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {
namespace EHINT = blueprint_defined::EHINT;

bool PresenceEventNode::RegisterTriggerFunc(const value::FunctionPtr& entry, BluePrint& owner) {
  const value::Values& inputs = _GetInput();
  owner.OwnRuntime().Get<blueprint_events::EventDispatcher>().RegisterCallback(
      value::Value(ContentPathOf(InputAt(inputs, 1))), value::Value(EventId()), entry,
      value::Value(owner.shared_from_this()));
  // The subclass copies its own inputs here, so later changes to them count only from the next
  // Run.
  Hold(inputs);
  return true;
}

void PresenceEventNode::_OnUpdateInto(const value::Values& args, value::Values& outputs) {
  // Asked once per event, because the subclass also stores the parameters in this call. The rule
  // must be applied before _OnNextBranch reads its index.
  const bool present = Present(InputAt(args, 1));
  rule.Apply(present);
  outputs.assign(1, value::Bool(present));
}

bool PresenceEventNode::_OnCompile() {
  compileResult.reset();
  if (!BlueNode::_OnCompile()) return false;
  BlueNodePtr linked = LinkedNodeOf(*this, 1);
  if (!linked) return FailWith(*this, EHINT::PIN_1_EMPTY);
  // No value means the compile has failed at the component lookup, so it stops here; the type
  // check needs a component.
  const std::optional<value::Value> held = LinkedComponentOrFail(*this, *linked);
  if (!held) return false;
  if (!_HasType(*held)) return FailWith(*this, EHINT::NOT_ENABLE);
  return true;
}

void PresenceEventNode::_OnLink(const value::TablePtr& pin, const BlueNodePtr& other,
                                const value::TablePtr&) {
  // Linking only logs a wrong component type. An absent component skips the check, so _HasType is
  // not asked about nothing.
  const value::Value held = CheckLinkedComponentEd(pin, other);
  if (!held.isAbsent() && !_HasType(held)) core::ERROR(std::string(EHINT::NOT_ENABLE));
}

void PresenceEventNode::_OnUnLink(const value::TablePtr& pin) {
  ReportUnlinkedComponentEd(pin);
}

void PresenceEventNode::_OnUpdateByEditor() {
  if (!IsEditorMode()) return;
  BlueNode::_OnUpdateByEditor();
  // Compiles again so that compileResult matches the edited node; the returned answer is not used.
  _OnCompile();
}

}  // namespace glimmora::blueprint
