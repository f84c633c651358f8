#pragma once
// The presence event nodes' common part ("Has any plane?", "Has CatFace?"): at Run the node registers
// its entry under the content path of the component linked to pin 1 and its class's event id; at each
// event it decides whether its object is present, gives that as output 1 and picks an exec output by
// the presence rule: "OnTrigger" on every present event (only when it appears, with "isEdge"),
// "OnRelease" once when it goes. Pin 1 must be linked to a component reference node holding a live
// component that detects what the node asks for (_HasType); its self default is never accepted.
#include <cstdint>
#include <string_view>

#include "blueprint/graph/blue_node.h"
#include "blueprint/templates/presence_rule.h"

namespace glimmora::blueprint {

class PresenceEventNode : public BlueNode {
 public:
  bool RegisterTriggerFunc(const value::FunctionPtr& entry, BluePrint& owner) override;
  void _OnUpdateInto(const value::Values& args, value::Values& outputs) override;
  Branch _OnNextBranch() override { return rule.nextExecIdx; }
  bool _OnCompile() override;
  void _OnLink(const value::TablePtr& pin, const BlueNodePtr& other,
               const value::TablePtr& otherPin) override;
  void _OnUnLink(const value::TablePtr& pin) override;
  void _OnUpdateByEditor() override;

  // Whether the component detects what the node asks for.
  virtual bool _HasType(const value::Value& component) const = 0;

  PresenceRule rule;

 protected:
  // The event id registered under.
  virtual std::string_view EventId() const = 0;
  // Copies the inputs held until the next Run (pins 2 and on).
  virtual void Hold(const value::Values& inputs) = 0;
  // Stores the event's parameters and answers whether the object is present.
  virtual bool Present(const value::Value& params) = 0;
};

}  // namespace glimmora::blueprint
