/*
 * Implements the nodes that switch scene nodes on and off, replay their animations, branch on
 * their state, fetch components and measure distance. Bodies that act on a node or fetch from it
 * go through TargetOf, which logs a missing target, while the state queries and the branch use
 * SceneNodeOf and treat a missing node as inactive without logging. Replays reach further nodes in
 * two ways: ActivateAndReplay switches children on as it descends, ReplayAll leaves the active
 * state alone. SceneNodeNodes ties the bodies to pins, whose order must match the input positions
 * the bodies read.
 */
#include "blueprint_nodes/tamrixengine/node/scene_node_nodes.h"

#include <cmath>

#include "blueprint/core/markers.h"
#include "blueprint/core/type_queries.h"
#include "blueprint_nodes/component_pins.h"
#include "blueprint_nodes/mathfunction/maths_values.h"
#include "blueprint_nodes/tamrixengine/stored_component_types.h"
#include "core/logging.h"
#include "core/types/script_types.h"
#include "platform/tamrixcore/animation_component.h"
#include "platform/tamrixcore/frame_animation_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "value/text_form.h"

namespace glimmora::blueprint {

// Answers null for nil and for a handle that is not a scene node, and logs nothing, so it also
// suits callers for which a missing node is an ordinary case.
tamrixcore::NodePtr SceneNodeOf(const value::Value& value) {
  return value.isNil() ? nullptr : value.asHandleOf<tamrixcore::Node>();
}

void GoIfActive::_OnUpdateInto(const value::Values& args, value::Values& outputs) {
  outputs.clear();
  tamrixcore::NodePtr target = SceneNodeOf(InputAt(args, 1));
  // The branch number follows the order of the ExecOut pins in the declaration: 1 is "active", 2
  // is "inactive". The whole parent chain counts, so an active node under an inactive parent takes
  // 2, as does a missing target.
  _branch = target && target->isActiveHierarchy() ? 1 : 2;
}

namespace {

using maths_values::IsTrue;
using tamrixcore::ComponentType;
using tamrixcore::NodePtr;
using value::Value;

// The target on input 1; a missing one is logged and answers null.
NodePtr TargetOf(const BlueNode& node, const value::Values& args) {
  NodePtr target = SceneNodeOf(InputAt(args, 1));
  if (!target) LogMissingComponent(node, "target", "Node");
  return target;
}

// Reset, then Play, of the node's component of the type, when it has one.
void Replay(const tamrixcore::Node& node, ComponentType type) {
  // The type also selects the class to cast to. Anything other than CT_ANIMATION is handled as a
  // frame animation, so a further component type needs its own branch here.
  if (type == tamrixcore::CT_ANIMATION) {
    if (auto animation = node.GetComponentAs<tamrixcore::AnimationComponent>(type)) {
      animation->Reset();
      animation->Play();
    }
  } else if (auto frames = node.GetComponentAs<tamrixcore::FrameAnimationComponent>(type)) {
    frames->Reset();
    frames->Play();
  }
}

// "Active Then Replay"'s walk: the node replayed, then (recursive) each child activated and walked.
void ActivateAndReplay(const NodePtr& node, ComponentType type, bool recursive) {
  // The node itself must already be active when this is called; the caller sees to that for the
  // root and the loop does so for each child. For root > A > B the order is: replay root, activate
  // A, replay A, activate B, replay B.
  Replay(*node, type);
  if (!recursive) return;
  for (const NodePtr& child : node->GetChildrens()) {
    child->SetActive(true);
    ActivateAndReplay(child, type, recursive);
  }
}

void Actives(BlueNode& node, const value::Values& args, value::Values& outputs) {
  outputs.clear();
  NodePtr target = TargetOf(node, args);
  if (!target) return;
  const bool active = IsTrue(InputAt(args, 2));
  // "self" and "subs" work independently. With active false, self false and subs true, everything
  // below the target is switched off and the target keeps its state.
  if (IsTrue(InputAt(args, 3))) target->SetActive(active);
  if (!IsTrue(InputAt(args, 4))) return;
  // The target is skipped in the walk, because otherwise "subs" would change it even when "self"
  // is false.
  for (const NodePtr& below : target->Subtree())
    if (below != target) below->SetActive(active);
}

void ActiveThenReplay(BlueNode& node, const value::Values& args, value::Values& outputs) {
  outputs.clear();
  NodePtr target = TargetOf(node, args);
  if (!target) return;
  // The target is activated even when both "animation" and "frame" are false, as they are by
  // default. Children are activated only inside the walks, so "recursive" alone does nothing.
  target->SetActive(true);
  const bool recursive = IsTrue(InputAt(args, 2));
  // With both flags set, the animation walk covers all levels before the frame walk begins.
  if (IsTrue(InputAt(args, 3))) ActivateAndReplay(target, tamrixcore::CT_ANIMATION, recursive);
  if (IsTrue(InputAt(args, 4))) ActivateAndReplay(target, tamrixcore::CT_FRAME_PLAYER, recursive);
}

// Unlike "Active Then Replay", this activates nothing and covers the whole subtree without a
// "recursive" switch. The type is captured by value because the body outlives this call.
NodeBody ReplayAll(ComponentType type) {
  return [type](BlueNode& node, const value::Values& args, value::Values& outputs) {
    outputs.clear();
    if (NodePtr target = TargetOf(node, args))
      for (const NodePtr& below : target->Subtree()) Replay(*below, type);
  };
}

void SetActive(BlueNode& node, const value::Values& args, value::Values& outputs) {
  outputs.clear();
  if (NodePtr target = TargetOf(node, args)) target->SetActive(IsTrue(InputAt(args, 2)));
}

// Takes the query as a member pointer, so "Get Active" and "Hierarchy Active?" share one body.
// Exactly one output is written each time, false when there is no node.
NodeBody ActiveFlag(bool (tamrixcore::Node::*read)() const) {
  return [read](BlueNode&, const value::Values& args, value::Values& outputs) {
    NodePtr target = SceneNodeOf(InputAt(args, 1));
    maths_values::One(outputs, target ? ((*target).*read)() : false);
  };
}

void GetComponent(BlueNode& node, const value::Values& args, value::Values& outputs) {
  outputs.clear();
  NodePtr target = TargetOf(node, args);
  if (!target) return;
  const Value& stored = InputAt(args, 2);
  // The pin's number is rounded to the nearest whole one before the lookup, so 6.6 is looked up as
  // 7. A value that is not a number and a number with no matching component type both end up as
  // nullopt and are logged below.
  const std::optional<ComponentType> type =
      stored.asNumber() ? EngineComponentType(std::llround(*stored.asNumber())) : std::nullopt;
  if (!type) {
    core::ERROR("[" + node.GetName() + "] " + std::to_string(node.uid) + " no component type " +
                value::ToText(stored));
    return;
  }
  // A valid type that the node has no component of leaves the output empty and is not logged,
  // unlike an unknown type.
  if (tamrixcore::ComponentPtr component = target->GetComponent(*type))
    maths_values::One(outputs, Value(component));
}

void GetTransformComponent(BlueNode& node, const value::Values& args, value::Values& outputs) {
  outputs.clear();
  if (NodePtr target = TargetOf(node, args))
    if (tamrixcore::ComponentPtr transform = target->GetComponent(tamrixcore::CT_TRANSFORM))
      maths_values::One(outputs, Value(transform));
}

void TwoMeshDistance(BlueNode& node, const value::Values& args, value::Values& outputs) {
  outputs.clear();
  // Both pins are looked up before either is tested, so the second lookup runs even when the first
  // finds nothing. With one missing, the output stays empty rather than becoming 0.
  auto first = ComponentOnPin<tamrixcore::TransformComponent>(node, InputAt(args, 1), "mesh1",
                                                              tamrixcore::CT_TRANSFORM, "TransformComponent");
  auto second = ComponentOnPin<tamrixcore::TransformComponent>(
      node, InputAt(args, 2), "mesh2", tamrixcore::CT_TRANSFORM, "TransformComponent");
  if (!first || !second) return;
  // World positions are used so that nodes under different parents can be compared. Positions (0,
  // 0, 0) and (3, 4, 0) give 5.
  maths_values::One(outputs,
                    static_cast<double>(glm::length(first->GetWorldPosition() - second->GetWorldPosition())));
}

}  // namespace

NodeFolder SceneNodeNodes(runtime::Runtime& rt) {
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  const Value boolean(c.BoolType), real(c.FloatType), yes = value::Bool(true), no = value::Bool(false);
  const Value node = NativeTypeValue(tamrixcore::Node::Type());
  const Value self(rt.Get<BlueMarkers>().BlueSelf());
  // Adds the exec pins after the data pins, whose positions are unaffected: "target" remains input
  // 1.
  auto exec = [](NodeDeclaration d) { return d.ExecIn("exec", "Execute").ExecOut("exec", "Execute"); };
  // Marks the two state queries as static function nodes. The component getters and
  // TwoMeshDistance have no exec pins either, but they keep the declaration's default type.
  auto pure = [](NodeDeclaration d) { return d.Type(blueprint_defined::STATIC_FUNCTION_NODE); };
  return {
      "tamrixengine.node",
      {NodeDeclaration("active", "Actives")
           .In("target", node, "root node", self)
           .In("active", boolean, {}, yes)
           .In("self", boolean, "include self?", yes)
           .In("subs", boolean, "include sub-nodes?", yes)
           .ExecIn("exec", "exec")
           .ExecOut("exec", "exec")
           .Run(Actives),
       exec(NodeDeclaration("active_replay", "Active Then Replay")
                .In("target", node, {}, self)
                .In("recursive", boolean, {}, no)
                .In("animation", boolean, {}, no)
                .In("frame", boolean, {}, no))
           .Run(ActiveThenReplay),
       NodeDeclaration("go_if_active", "Go If Active")
           .In("target", node, "node", self)
           .ExecIn("exec", "judge")
           .ExecOut("active", "go if active")
           .ExecOut("inactive", "go if inactive")
           .Class([] { return BlueNodeClass::Define<GoIfActive>(); }),
       exec(NodeDeclaration("replayallani", "ReplayAllAni").In("target", node, {}, self))
           .Run(ReplayAll(tamrixcore::CT_ANIMATION)),
       exec(NodeDeclaration("replayallframeani", "ReplayAllFrameAni").In("target", node, {}, self))
           .Run(ReplayAll(tamrixcore::CT_FRAME_PLAYER)),
       exec(NodeDeclaration("setactive", "SetActive")
                .In("target", node, "node", self)
                .In("status", boolean, {}, yes))
           .Run(SetActive),
       pure(NodeDeclaration("get_active", "Get Active"))
           .In("target", node, "node", self)
           .Out("active", boolean, "node active?")
           .Run(ActiveFlag(&tamrixcore::Node::Active)),
       NodeDeclaration("getcomponent", "GetComponent")
           .In("target", node, "the node of the scene", self)
           .In("content_type", Value(c.ComponentType), "the type of component to get", value::Int(7))
           .Out("component", NativeTypeValue(tamrixcore::IComponent::Type()), "the matching component object")
           .Run(GetComponent),
       NodeDeclaration("gettransformcomponent", "GetTransformComponent")
           .In("target", node, {}, self)
           .Out("component", NativeTypeValue(tamrixcore::TransformComponent::Type()))
           .Run(GetTransformComponent),
       pure(NodeDeclaration("is_active_hierarchy_", "Hierarchy Active?"))
           .In("target", node, "node", self)
           .Out("active", boolean, "node and parent node is active?")
           .Run(ActiveFlag(&tamrixcore::Node::isActiveHierarchy)),
       NodeDeclaration("two_mesh_distance", "TwoMeshDistance")
           .In("mesh1", node, {}, self)
           .In("mesh2", node, {}, self)
           .Out("distance", real)
           .Run(TwoMeshDistance)}};
}

}  // namespace glimmora::blueprint
