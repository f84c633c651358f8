#include "blueprint_nodes/event/augmentationrealitycomponent/ar_plane_nodes.h"

#include "blueprint/core/markers.h"
#include "blueprint/core/type_queries.h"
#include "core/types/script_types.h"
#include "platform/vision/arplane_component.h"

namespace glimmora::blueprint {
using vision::ARPlaneComponent;

bool ARPlaneExist::_HasType(const value::Value& component) const {
  auto plane = component.isNil() ? nullptr : component.asHandleOf<ARPlaneComponent>();
  return plane && plane->PlaneType > ARPlaneComponent::arUnknownType;
}

void ARPlaneExist::_OnReset() {
  type = ARPlaneComponent::arUnknownType;
  rule.Reset();
}

std::string_view ARPlaneExist::EventId() const {
  return blueprint_defined::Event::VirtualEvent::HasPlane;
}

void ARPlaneExist::Hold(const value::Values& inputs) {
  rule.isEdge = InputAt(inputs, 2).truthy();
}

bool ARPlaneExist::Present(const value::Value& params) {
  type = params.asInteger().value_or(ARPlaneComponent::arUnknownType);
  return type >= ARPlaneComponent::arHorizontalObject;
}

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
