#pragma once
// What the bundle writer needs to know of the engine's scene trees. The core runtime cannot see the
// engine's node classes, so the engine layer fills this in when it installs; until then no value is
// a node, and a root is its own tree root.
#include <functional>
#include <string>
#include <vector>

#include "core/value_names.h"
#include "value/value.h"

namespace glimmora::core::bundle {

struct SceneTreeAccess {
  // The object is a Node or derives from it.
  std::function<bool(const NativePtr&)> isNode;
  // The node lies on one of the editor layers (scene, UI, cloth debug).
  std::function<bool(const NativePtr&)> onEditorLayer;
  // The node's CheckOriginID, called before it is written.
  std::function<void(const NativePtr&)> checkOriginID;
  // The node's Name, under which it is stored in its parent's container.
  std::function<Value(const NativePtr&)> name;
  // root:GetRootNode() when the root offers it (a scene); absent otherwise.
  std::function<Value(const Value&)> rootNodeOf;
  // The node's GetChildrens(), in list order.
  std::function<std::vector<Value>(const Value&)> children;
  // The node's OnSerializeStarted, when it offers one.
  std::function<void(const Value&)> onSerializeStarted;
  // OnSerializeFinished of the node's script object, when it has one.
  std::function<void(const Value&)> onSerializeFinished;
};

}  // namespace glimmora::core::bundle
