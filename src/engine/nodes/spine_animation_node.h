#pragma once
// SpineAnimationNode: the script actor of 2D skeletal animation (class "SpineAnimationNode", base
// ActorNode). It owns one native Spine node named "SpineNode" (made in the scene given, or
// free-standing) with its render and Spine components and a transform made at construction, and
// forwards to them: CreateResource (atlas, skel, material), PushAnimation, PushLastAnimation,
// GetDefaultAnimation, ClearAnimation, UpdateAnimation (the node's answer), Update (none), SetSkin,
// SetLastSkin, FindBone, SetShow (applied when it differs from the last one; the first call always
// applies), BindPose, SetLayer, GetNativeNode, GetName, SetName, SetLocalPosition, SetLocalRotation,
// SetLocalScale; the serialisation passes do nothing. Only `node` is a registered member.
//
// Bundle hooks: "SpineAnimationNode" attaches the actors under any key containing "ChildNodes",
// lists the actor among the read nodes, then re-applies the stored skin and animation;
// "SpineNode" assigns the stored members (Layer from its text; Components not assigned), makes the
// node's resource and starts its first animation looping with no delay.
#include "core/nodes/actor_node.h"
#include "runtime/runtime_fwd.h"
#include "value/class_table_fwd.h"

namespace glimmora::engine {

class SpineAnimationNode : public core::ActorNode {
 public:
  static const value::ClassPtr& Class(const value::ClassTable& classes);
};

// Describes the script class of SpineAnimationNode in the runtime's class table (when its library installs).
void DescribeSpineAnimationNodeClass(value::ClassTable& classes);

// Registers the class and both bundle hooks (once) and sets the scene's Spine node factory.
void InstallSpineAnimationNode(runtime::Runtime& runtime);

}  // namespace glimmora::engine
