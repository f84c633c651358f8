#pragma once
// SceneVersions: the change counters a scene shares with its nodes. The caches kept over a tree (the
// scene's frame lists, each transform's parent and world matrix) remember the counter they were
// built at and are rebuilt once it has moved, so a change made at any moment of a frame is seen by
// the next read and nothing is rebuilt while the tree stays as it is. Counters start at 1 and only
// grow, so 0 marks a cache that was never built.
#include <cstdint>
#include <memory>

namespace glimmora::tamrixcore {

class SceneStore;

struct SceneVersions {
  // Attachment, detachment, deletion, activation of nodes and components, components made or
  // deleted: everything the lists of the tree depend on.
  std::uint64_t tree = 1;
  // Any local transform value, or the tree (a new parent changes the world matrices below it).
  std::uint64_t transforms = 1;
  // A node's name: what lookups by name and path depend on.
  std::uint64_t names = 1;

  // The store of the scene whose tree this is (scene_store.h), null for a loose tree or once the
  // scene is gone: what components write their changes into.
  SceneStore* store = nullptr;

  void TreeChanged() {
    ++tree;
    ++transforms;
  }
  void TransformChanged() { ++transforms; }
};

using SceneVersionsPtr = std::shared_ptr<SceneVersions>;

}  // namespace glimmora::tamrixcore
