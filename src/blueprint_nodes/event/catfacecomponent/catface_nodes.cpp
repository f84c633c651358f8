#include "blueprint_nodes/event/catfacecomponent/catface_nodes.h"

#include "blueprint/core/markers.h"
#include "blueprint/core/type_queries.h"
#include "blueprint_nodes/event/presence_event_node.h"
#include "core/types/script_types.h"
#include "platform/vision/recognition_component.h"
#include "value/table.h"

namespace glimmora::blueprint {
using vision::CatFaceComponent;

namespace {

class CatExists : public PresenceEventNode {
 public:
  bool _HasType(const value::Value& component) const override {
    auto cat = component.isNil() ? nullptr : component.asHandleOf<CatFaceComponent>();
    return cat && (cat->GetDetectTypes() & CatFaceComponent::cvCatface) != 0;
  }
  void _OnReset() override {
    _formatOutputArray = value::Value();
    rule.Reset();
  }

  std::int64_t faceID = 1;
  value::Value _formatOutputArray;  // the last event's parameters

 protected:
  std::string_view EventId() const override { return blueprint_defined::Event::VirtualEvent::HasCat; }
  void Hold(const value::Values& inputs) override {
    const std::int64_t index = InputAt(inputs, 2).asInteger().value_or(1);
    faceID = index <= 0 ? 1 : index;
    rule.isEdge = InputAt(inputs, 3).truthy();
  }
  bool Present(const value::Value& params) override {
    _formatOutputArray = params;
    const value::Table* faces = params.tablePointer();
    if (!faces) return false;
    for (const auto& [key, face] : *faces)
      if (face.asInteger() == faceID) return true;
    return false;
  }
};

}  // namespace

NodeFolder EventCatFaceNodes(runtime::Runtime& rt) {
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  return {
      "event.catfacecomponent",
      {NodeDeclaration("catface_face_exist", "Has CatFace?")
           .OnBus({})
           .Class([] { return BlueNodeClass::Define<CatExists>(); })
           .In("component", NativeTypeValue(CatFaceComponent::Type()), "listened component",
               value::Value(rt.Get<BlueMarkers>().BlueSelf()))
           .In("index", value::Value(c.IntType), "cat face index, from 1", value::Int(1))
           .In("isEdge", value::Value(c.BoolType), "run OnTrigger once when it appears", value::Bool(false))
           .Out("hasCat", value::Value(c.BoolType), "is there a cat face")
           .ExecOut("OnTrigger", "execute")
           .ExecOut("OnRelease", "execute")}};
}

}  // namespace glimmora::blueprint
