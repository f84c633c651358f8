#pragma once
// OverLayBase ("overlay_base_regex"): the template of the rigid-body overlap event nodes. A derived
// node names its event type (_GetType: BeginOverlay, KeepOverlay or EndOverlay of CollisionEvent)
// and its outputs, and answers them from _OnUpdate through Overlaps; the template registers the
// node's entry on the event bus for (the listened component's content path, that type) and decides,
// by the other body's name and the node's name pattern (name_pattern.h), whether the chain goes on.
//
// Pins the template gives a derived class: data input 1 "component" (the rigid-body component,
// default the self marker), data input 2 "regex" (text, default ""), exec output 1 "exec".
// Compiling, an unlinked input 1 is only a hint (PIN_1_EMPTY): the node listens on the host's body.
#include <string>
#include <string_view>

#include "blueprint/templates/component_event_node.h"

namespace glimmora::blueprint {

class BlueMarkers;

class OverLayBase : public ComponentEventNode {
 public:
  // Declares the template's pins, node type and event kind on a derived class; input 1 defaults to
  // the self marker of `markers`.
  static void DeclareTemplate(BlueNodeClass& cls, const BlueMarkers& markers);

  virtual std::string_view _GetType() const = 0;
  // True when the pattern is found in the event's `otherName` (TRIGGER), else BREAK.
  bool Overlaps(const value::Value& params);

  bool RegisterTriggerFunc(const value::FunctionPtr& entry, BluePrint& owner) override;
  bool _OnCompile() override;
  void _OnDeserialize() override;

  std::string regexString;
};

// Whether a pin record is data input argId.
bool IsDataInput(const value::TablePtr& pin, std::int64_t argId);
// The content path of a component value, empty for anything else.
std::string ContentPathOf(const value::Value& component);
// The content path a rigid-body event node listens on: the component's, or that of the rigid body of
// a scene node (the host, for a pin left at its default); empty for anything else.
std::string ListenedRigidBodyPath(const value::Value& componentOrNode);

}  // namespace glimmora::blueprint
