#include "blueprint_nodes/event/rigidbodycomponent/collision_nodes.h"

#include <string>

#include "blueprint/core/markers.h"
#include "blueprint/core/type_queries.h"
#include "blueprint/templates/overlay_base.h"
#include "blueprint/utility/blue_utility.h"
#include "core/types/script_types.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/physics_components.h"
#include "value/table.h"

namespace glimmora::blueprint {
namespace {

namespace CollisionEvent = blueprint_defined::Event::CollisionEvent;
using value::Value;

// An overlap node of one event type: on a match it answers the other node, the other component and,
// unless it is the end node, this contact's points.
template <const std::string_view& Type, bool WithPoints>
class OverlapNode : public OverLayBase {
 public:
  std::string_view _GetType() const override { return Type; }
  value::Values _OnUpdate(const value::Values& args) override {
    const Value& params = InputAt(args, 1);
    const value::Table* record = params.tablePointer();
    if (!record) {  // an event without its record runs nothing
      nextExecIdx = BREAK;
      return {};
    }
    if (!Overlaps(params)) return {};
    value::Values outputs{record->rawget("otherNode"), record->rawget("otherComp")};
    if (WithPoints) outputs.push_back(record->rawget("collisionPointInfo"));
    return outputs;
  }
};

// The declaration below gives the class the template's pins and flags (OverLayBase::DeclareTemplate's),
// once: declared twice, the editor refuses the second declaration of each pin.
template <class Node>
BlueNodeClassPtr OverlapClass() {
  return BlueNodeClass::Define<Node>();
}

}  // namespace

NodeFolder EventRigidBodyNodes(runtime::Runtime& rt) {
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  const Value self(rt.Get<BlueMarkers>().BlueSelf());
  const Value body = NativeTypeValue(tamrixcore::RigidBodyComponent::Type());
  const Value node = NativeTypeValue(tamrixcore::Node::Type());
  const Value points = BlueUtility::GetArrayRtti(Value(c.CollisionDataType));
  // The template's own pins, as OverLayBase::DeclareTemplate declares them, then the node's outputs.
  auto overlap = [&](std::string file, std::string name, BlueNodeClassPtr (*make)(), bool withPoints) {
    NodeDeclaration d = NodeDeclaration(std::move(file), std::move(name))
                            .OnBus({})
                            .Class(make)
                            .In("component", body, "刚体组件", self)
                            .In("regex", Value(c.StringType), "regex", Value(blueprint_defined::EMPTY_STRING))
                            .Out("node", node, "other node")
                            .Out("comp", body, "other component");
    if (withPoints) d.Out("data", points, "collision points and normals");
    return d.ExecOut("exec", "exec");
  };
  return {
      "event.rigidbodycomponent",
      {overlap("begin_overlay_regex", "Begin Overlay",
               &OverlapClass<OverlapNode<CollisionEvent::BeginOverlay, true>>, true),
       overlap("keep_overlay_regex", "Keep Overlay",
               &OverlapClass<OverlapNode<CollisionEvent::KeepOverlay, true>>, true),
       overlap("end_overlay_regex", "End Overlay",
               &OverlapClass<OverlapNode<CollisionEvent::EndOverlay, false>>, false),
       NodeDeclaration("oncollisionenter", "_OnCollisionEnter")
           .OnBus([](BlueNode&, const value::Values& inputs) -> std::optional<BusKey> {
             return BusKey{Value(ListenedRigidBodyPath(InputAt(inputs, 1))), Value(CollisionEvent::Enter)};
           })
           .In("component", body, "the component to listen to", self)
           .Out("target", node, "the object collided with")
           .ExecOut("OnTrigger", "execute")
           .Run([](BlueNode&, const value::Values& args, value::Values& outputs) {
             outputs.assign(1, InputAt(args, 1));  // the event's params: none
           })}};
}

}  // namespace glimmora::blueprint
