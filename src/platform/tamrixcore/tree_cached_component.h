#pragma once
// TreeCachedComponent: a node's component of one kind as GetComponent answers it (the first of that
// kind, as a T, or null), looked up again only when the node's tree has changed. Making, deleting or
// releasing a component, attaching or releasing a node all count the tree's change counter up, so
// between two changes the answer stays the same and the component stays alive (its node holds it).
// For frame steps that ask for a sibling component every frame. A released component answers null.
#include <cstdint>

#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene_versions.h"

namespace glimmora::tamrixcore {

template <class T>
class TreeCachedComponent {
 public:
  explicit TreeCachedComponent(ComponentType type) : type_(type) {}

  T* Get(const Node& node) {
    const SceneVersionsPtr& versions = node.Versions();
    if (!versions || &node != node_ || versions != versions_ || versions->tree != tree_) {
      node_ = &node;
      versions_ = versions;
      tree_ = versions ? versions->tree : 0;
      found_ = dynamic_cast<T*>(node.GetComponent(type_).get());
      if (!versions) node_ = nullptr;  // no counter to trust: looked up every time
    }
    return found_ && !found_->isReleased() ? found_ : nullptr;
  }
  // Forgets the kept answer.
  void Clear() {
    node_ = nullptr;
    versions_ = nullptr;
    found_ = nullptr;
  }

 private:
  ComponentType type_;
  const Node* node_ = nullptr;
  SceneVersionsPtr versions_;  // held, so that a later tree's counters cannot take its address
  std::uint64_t tree_ = 0;
  T* found_ = nullptr;
};

}  // namespace glimmora::tamrixcore
