#pragma once
// Folder "event.catfacecomponent": "Has CatFace?" runs "OnTrigger" while (or, with "isEdge", when) its
// cat-face detector sees at least "index" cat faces (counted from 1; 0 or less counts as 1), and
// "OnRelease" once when it stops.
#include "blueprint_nodes/event/presence_event_node.h"
#include "blueprint_nodes/node_declaration.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

class CatExists : public PresenceEventNode {
 public:
  bool _HasType(const value::Value& component) const override;
  void _OnReset() override;

  std::int64_t faceID = 1;
  value::Value _formatOutputArray;  // the last event's parameters

 protected:
  std::string_view EventId() const override;
  void Hold(const value::Values& inputs) override;
  bool Present(const value::Value& params) override;
};

NodeFolder EventCatFaceNodes(runtime::Runtime& rt);

}  // namespace glimmora::blueprint
