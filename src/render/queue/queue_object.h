#pragma once
// What can be filed in a layer of the render queue: a node wrapper, which its owner holds by a
// shared pointer, or a bare native node. The queue holds filed objects weakly: an object that its
// owner drops, or whose native node is deleted, simply leaves the layer.
//
// A wrapper may also be a QueueObject: it then has a render order (for sub-layer commits), carries
// the sub-layer fields that a commit writes onto it, and may set the sequence of what it draws
// itself (an object that draws through several renders).
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/tamrixcore/node.h"
#include "render/nodes/virtual_node.h"

namespace glimmora::render {

class QueueObject {
 public:
  virtual ~QueueObject() = default;

  // A lower order means an earlier sub-layer; nothing for an object without an order.
  virtual std::optional<double> GetRenderOrder() const { return std::nullopt; }
  // Sets the sequence of everything the object draws and answers true; false leaves it to the queue
  // (the wrapper's camera or render, else the native node's render).
  virtual bool SetQueueSequence(int /*sequence*/) { return false; }

  // Written by a sub-layer commit: the sub-layer number from 1, which the rebuild reads, and the
  // sub-layer id, which the owner hands back to ask for the picture of the sub-layer before its own.
  std::optional<int> layerOrder;
  std::string renderLayer;
};

// An object handed to the queue.
class FiledObject {
 public:
  FiledObject() = default;
  template <class T, std::enable_if_t<std::is_base_of_v<VirtualNode, T>, int> = 0>
  FiledObject(std::shared_ptr<T> object) : wrapper(std::move(object)) {}
  FiledObject(tamrixcore::NodePtr node) : bare(std::move(node)) {}

  std::shared_ptr<VirtualNode> wrapper;
  tamrixcore::NodePtr bare;

  // The native node behind the object: the wrapper's node, or the bare node.
  tamrixcore::NodePtr NativeNode() const { return wrapper ? wrapper->node : bare; }
  // The wrapper's QueueObject side, or null.
  QueueObject* Ordered() const { return dynamic_cast<QueueObject*>(wrapper.get()); }
  // Absent, or its native node is absent or released.
  bool IsGone() const;
  // The object's own sequence setter when it has one, else the render component of its node.
  void SetSequence(int sequence) const;
  bool operator==(const FiledObject& other) const { return wrapper == other.wrapper && bare == other.bare; }
};

// The weak form a layer keeps.
struct FiledEntry {
  std::weak_ptr<VirtualNode> wrapper;
  std::weak_ptr<tamrixcore::Node> bare;

  explicit FiledEntry(const FiledObject& object) : wrapper(object.wrapper), bare(object.bare) {}
  // The object while something else holds it; an empty object otherwise.
  FiledObject Lock() const;
};

}  // namespace glimmora::render
