#pragma once
// The script actors GenericNode and JointNode: each owns one engine node (its `node`) and answers
// through it (ActorNode). Scene bundles store them under their type names, "GenericNode" and
// "JointNode", and the reader makes them by name with the scene being loaded.
//
//   GenericNode(scene)  a node of the scene (a standalone engine node without one) with a transform
//                       at the origin; _version 1. Stored members: node, _version. The node's
//                       _Script is not set, so the writer's end-of-save pass does not reach it.
//   JointNode(scene)    a node made the same way, its _Script the joint node, and a matrix transform
//                       (CT_TRANSFORM_MARTIX) in skeletonJoint. Stored member: node.
//
// Operations beside ActorNode's: CreateComponent, GetComponent (none without a native node);
// GenericNode: SetLocalRotation, SetLayer, Update(def), OnSerializeFinished, OnDeserializeFinished
// (hooks, Awake, instances' Awake); JointNode: OnSerializeStarted, OnSerializeFinished,
// OnDeserializeFinished (the load-finished hooks only).
//
// Both fillers attach the actors stored under any key containing "ChildNodes" and put the actor at
// the end of the loaded nodes, so that the loader finishes it after the native nodes. When the node
// reader listed the native node too (version 2), the loader's pass over the node finishes the
// components and the actor's pass of that load does nothing, so they are finished once.
#include "core/nodes/actor_node.h"
#include "runtime/runtime_fwd.h"
#include "value/class_table_fwd.h"

namespace glimmora::engine {

class GenericNode : public core::ActorNode {
 public:
  static const value::ClassPtr& Class(const value::ClassTable& classes);
};

// Describes the script class of GenericNode in the runtime's class table (when its library installs).
void DescribeGenericNodeClass(runtime::Runtime& runtime);

class JointNode : public core::ActorNode {
 public:
  static const value::ClassPtr& Class(const value::ClassTable& classes);
};

// Describes the script class of JointNode in the runtime's class table (when its library installs).
void DescribeJointNodeClass(runtime::Runtime& runtime);

// Attaches, under the actor, each element of every stored attribute whose key contains "ChildNodes".
void AttachStoredChildNodes(core::ActorNode& actor, const value::Value& attributes);

// Registers both classes and their bundle fillers (once), and offers GenericNode as a member of the
// engine module.
void InstallScriptActors(runtime::Runtime& runtime);

}  // namespace glimmora::engine
