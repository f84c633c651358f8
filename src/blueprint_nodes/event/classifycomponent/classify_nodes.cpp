/*
 * Builds the declarations of two nodes that listen to a classifier component, and returns them as
 * one folder. Both start from the same two inputs and then add their own, so the third input is
 * the edge switch in each. The order of the calls matters, because the node bodies read inputs and
 * give outputs by position, not by name. The runtime is passed down only to fetch the self marker,
 * the component input's default.
 */
#include "blueprint_nodes/event/classifycomponent/classify_nodes.h"

#include "blueprint/core/builtin_types.h"
#include "blueprint/core/markers.h"
#include "blueprint/core/type_queries.h"
#include "blueprint_nodes/event/classifycomponent/classify_event_node.h"
#include "blueprint_nodes/event/classifycomponent/hand_index_node.h"
#include "core/members/member_register.h"
#include "core/types/script_types.h"

namespace glimmora::blueprint {
namespace {

// The declaration's first two inputs, shared by both nodes.
NodeDeclaration& ComponentAndType(NodeDeclaration& d, runtime::Runtime& rt) {
  // Must run before a node adds inputs of its own: these two take positions 1 and 2, which the
  // compile checks and the registration read by number. The same declaration is handed back, so
  // the caller goes on chaining on it.
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  return d
      .In("component", NativeTypeValue(vision::ClassifyComponent::Type()), "listened component",
          value::Value(rt.Get<BlueMarkers>().BlueSelf()))
      .In("eventType", value::Value(c.ClassifyType), "classification type", value::Int(0));
}

// The exec outputs are picked by position too: OnTrigger is 1 and OnRelease is 2.
NodeDeclaration ClassifyDeclaration(runtime::Runtime& rt) {
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  NodeDeclaration d("classify", "Classify");
  d.OnBus({}).Class([] {
    BlueNodeClassPtr cls = BlueNodeClass::Define<Classify>();
    // Registers the stored component as a typed member of the class, a reference to a classifier
    // component. HandIndex has no such member, as it takes its component from input 1 alone.
    core::MemberRegister(cls->record(), "component",
                         value::Value(core::Construct(core::types::ScriptTypes().ReferenceType,
                                                      {NativeTypeValue(vision::ClassifyComponent::Type())})));
    return cls;
  });
  ComponentAndType(d, rt)
      .In("edge", value::Value(c.BoolType), "run only when it starts", value::Bool(true))
      .Out("HumanID", value::Value(c.IntType), "person")
      .Out("Position", MathsType("vector2"), "box position")
      .Out("Size", MathsType("vector2"), "box size")
      .Out("isHigh", value::Value(c.BoolType), "the action is present")
      .Out("isEdge", value::Value(c.BoolType), "the record is an edge")
      .ExecOut("OnTrigger", "execute")
      .ExecOut("OnRelease", "release");
  return d;
}

// The eight outputs must stay in the order in which HandIndex::_OnUpdateInto fills its list, and
// the inputs in the order its registration reads: Edge is 3, distance 5 and renderScale 6.
NodeDeclaration HandIndexDeclaration(runtime::Runtime& rt) {
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  const value::Value real(c.FloatType);
  NodeDeclaration d("hand_index", "HandIndex");
  d.OnBus({}).Class([] { return BlueNodeClass::Define<HandIndex>(); });
  // The defaults 0.16 and 3.0 repeat the initial values in HandTracker, which stay in use when an
  // input holds no number, so change both places together.
  ComponentAndType(d, rt)
      .In("Edge", value::Value(c.BoolType), "run only when it starts", value::Bool(true))
      .In("imageRatio", real, "image aspect ratio w/h", value::Num(1.0))
      .In("distance", real, "distance above the finger, in scales", value::Num(0.16))
      .In("renderScale", real, "finger distance to scale", value::Num(3.0))
      .Out("HumanID", value::Value(c.IntType), "person")
      .Out("Position", MathsType("vector2"), "box centre")
      .Out("Size", MathsType("vector2"), "box size")
      .Out("Point", MathsType("vector2"), "point above the finger")
      .Out("isHigh", value::Value(c.BoolType), "an index finger was seen lately")
      .Out("isEdge", value::Value(c.BoolType), "the record is an edge")
      .Out("isFingerUp", value::Value(c.BoolType), "finger up")
      .Out("Scale", real, "sticker scale")
      .ExecOut("OnTrigger", "execute")
      .ExecOut("OnRelease", "release");
  return d;
}

}  // namespace

NodeFolder EventClassifyNodes(runtime::Runtime& rt) {
  return {"event.classifycomponent", {ClassifyDeclaration(rt), HandIndexDeclaration(rt)}};
}

}  // namespace glimmora::blueprint
