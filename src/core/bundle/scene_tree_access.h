#pragma once
// What the bundle writer needs to know of the engine's scene trees. The core runtime cannot see the
// engine's node classes, so the engine layer fills this in when it installs; until then no value is
// a node, and a root is its own tree root.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/value_names.h"
#include "value/value.h"

namespace glimmora::core::bundle {

// How the writer stores a native object held in a container.
enum class ChildNode : std::uint8_t {
  No,       // not a node: stored under its key in the container
  LeftOut,  // a node on one of the editor layers (scene, UI, cloth debug): not stored
  Named,    // a node: stored under its Name, its CheckOriginID called first
};

struct SceneTreeAccess {
  // What the object is to the writer, with one look at it; for a node stored, its Name into `name`.
  std::function<ChildNode(NativeObject&, Value& name)> childNode;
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
