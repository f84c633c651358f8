#include "blueprint_nodes/event/augmentationrealitycomponent/ar_plane_nodes.h"

#include "blueprint/core/markers.h"
#include "blueprint/core/type_queries.h"
#include "blueprint_nodes/event/presence_event_node.h"
#include "core/types/script_types.h"
#include "platform/vision/arplane_component.h"

namespace glimmora::blueprint {
using vision::ARPlaneComponent;

namespace {

class ARPlaneExist : public PresenceEventNode {
 public:
  bool _HasType(const value::Value& component) const override {
    auto plane = component.isNil() ? nullptr : component.asHandleOf<ARPlaneComponent>();
    return plane && plane->PlaneType > ARPlaneComponent::arUnknownType;
  }
  void _OnReset() override {
    type = ARPlaneComponent::arUnknownType;
    rule.Reset();
  }

  std::int64_t type = 0;  // the plane kind of the last event

 protected:
  std::string_view EventId() const override { return blueprint_defined::Event::VirtualEvent::HasPlane; }
  void Hold(const value::Values& inputs) override { rule.isEdge = InputAt(inputs, 2).truthy(); }
  bool Present(const value::Value& params) override {
    type = params.asInteger().value_or(ARPlaneComponent::arUnknownType);
    return type >= ARPlaneComponent::arHorizontalObject;
  }
};

}  // namespace

NodeFolder EventARPlaneNodes(runtime::Runtime& rt) {
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  return {
      "event.augmentationrealitycomponent",
      {NodeDeclaration("ar_plane_exists", "Has any plane?")
           .OnBus({})
           .Class([] { return BlueNodeClass::Define<ARPlaneExist>(); })
           .In("component", NativeTypeValue(ARPlaneComponent::Type()), "listened component",
               value::Value(rt.Get<BlueMarkers>().BlueSelf()))
           .In("isEdge", value::Value(c.BoolType), "run OnTrigger once when it appears", value::Bool(false))
           .Out("hasPlane", value::Value(c.BoolType), "is there any plane")
           .ExecOut("OnTrigger", "execute")
           .ExecOut("OnRelease", "execute")}};
}

}  // namespace glimmora::blueprint
