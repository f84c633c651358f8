#pragma once
// What the layers of the video-editing page (mix effects, touch magic) share: their items' nodes, the
// read of an item's bundle into the page scene, the numbering of an item's cameras and renders, and
// the release of an item node.
#include <string>
#include <utility>

#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "runtime/runtime_fwd.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::scenefx {

// Camera numbering of a page layer: each item one resource type above the last and its cameras
// shifted by the running base.
struct PageNumbering {
  int sequenceBase = 0;
  int resourceType = 0;
  // Gives the item's cameras, renders, particles (and trails renders, `trails`) the next resource
  // type and moves its cameras onto the base; with `clearNothing` the cameras clear nothing. Answers the
  // type.
  int Number(const value::TablePtr& objects, bool clearNothing = false, bool trails = false);
};

// The root node of that name with a transform at the origin, created in the scene when absent.
tamrixcore::NodePtr EnsurePageRoot(tamrixcore::NodePtr& root, const tamrixcore::ScenePtr& scene,
                                   const std::string& name);
// A node of the scene with that name, a transform at the origin and a script component holding the
// behaviour of the file (null, logged "[_LoadBehavior] load failed. <path>", when it cannot be made).
std::pair<tamrixcore::NodePtr, value::TablePtr> MakePageItemNode(const tamrixcore::ScenePtr& scene,
                                                                 const std::string& name,
                                                                 const char* behaviorPath);
// The bundle the config names read into the scene in Prefab mode, after the config's folder became
// the resource path; null when the path lacks the folder/name.extension form, the config has no
// `scene`, the bundle lies outside the folder or cannot be read.
value::TablePtr ReadPageBundle(runtime::Runtime& runtime, const tamrixcore::ScenePtr& scene,
                               const std::string& path, const value::Value& config,
                               const std::string& caller);
// Takes the node off its parent and deletes it (with its subtree and behaviours) from the scene.
void DeletePageNode(const tamrixcore::NodePtr& root, const tamrixcore::ScenePtr& scene,
                    const tamrixcore::NodePtr& node);

}  // namespace glimmora::scenefx
