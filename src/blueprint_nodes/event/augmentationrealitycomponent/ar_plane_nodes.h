#pragma once
// Folder "event.augmentationrealitycomponent": "Has any plane?" runs "OnTrigger" while (or, with
// "isEdge", when) its AR plane component reports a placed plane of a known kind, and "OnRelease" when
// an event reports a plane of no kind. Losing the plane pushes no event, so it runs nothing then.
#include "blueprint_nodes/event/presence_event_node.h"
#include "blueprint_nodes/node_declaration.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

class ARPlaneExist : public PresenceEventNode {
 public:
  bool _HasType(const value::Value& component) const override;
  void _OnReset() override;

  std::int64_t type = 0;  // the plane kind of the last event

 protected:
  std::string_view EventId() const override;
  void Hold(const value::Values& inputs) override;
  bool Present(const value::Value& params) override;
};

NodeFolder EventARPlaneNodes(runtime::Runtime& rt);

}  // namespace glimmora::blueprint
