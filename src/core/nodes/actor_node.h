#pragma once
// ActorNode: the base of the script node classes (generic, joint, particle and Spine nodes, the
// editor's user-script actors). It wraps one native node, held in the field `node`, and forwards to
// it; the native node links back to the wrapper (its `_Script`). A plain ActorNode wraps a core
// library Actor named after the construction argument, "Actor" when none is given. `prefabPath` is
// absent when made. The initialiser does not run Object's: the wrapper's static id is the native
// node's.
//
// Subclasses replace the initialiser and create their native node themselves (SetNativeNode); they
// keep the forwarding operations, which reach the native node through its NativeNodeAccess.
#include "core/object_model.h"
#include "core/value_names.h"
#include "value/class_table_fwd.h"
#include "value/native_object.h"

namespace glimmora::core {

class ActorNode : public Object {
 public:
  // The class record, registered as "ActorNode" (base Object) on first use.
  static const ClassPtr& Class(const value::ClassTable& classes);

  value::NativePtr GetNativeNode() const { return rawget("node").asHandle(); }
  // Replaces `node`; the native node's back link is not touched.
  void SetNativeNode(const Value& node) { rawset("node", node); }

  Value GetName() const;
  void SetName(const Value& name);
  // Attaches the wrapper's native node below this node; a native handle (not a wrapper) is ignored.
  void AttachNode(const Value& wrapper);
  void DetachNode(const Value& wrapper);
  Value GetObjectID() const;
  Value GetComponentTypes() const;
  // Absent when the wrapper has no native node.
  Value GetComponent(const Value& componentType) const;
  Value GetStaticID() const;
  void SetStaticID(const Value& id);
};

// Describes the script class of ActorNode in the runtime's class table (when its library installs).
void DescribeActorNodeClass(value::ClassTable& classes);

using ActorNodePtr = std::shared_ptr<ActorNode>;

}  // namespace glimmora::core
