#pragma once
// Content paths of the edit scene: how the editor's commands name a node or a component. A content
// path is either an object's static id or the path of node names from the scene's root: "scene" is
// the root node, "scene/lamp" its child named "lamp", "scene/lamp/cube" a child of that; a
// component is its node's path followed by its class name ("scene/lamp/LightComponent"). Node
// names are tried before class names, so a child named like a class is found first.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/tamrixcore/component.h"
#include "platform/tamrixcore/engine_constants.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "value/value.h"

namespace glimmora::editorscripts {

// The first segment of every path, the scene's root node.
inline constexpr std::string_view kRootSegment = "scene";

// The node or component the scene holds under the path or static id (an engine handle), or absent.
value::Value FindContent(const tamrixcore::Scene& scene, std::string_view idOrPath);
// The content last found under a path of a scene, kept while the scene's tree and node names stay
// as they were and the content is not released; found again after any such change. A path of
// names only (a static id is looked up each time). What a run of commands over one path asks.
class ContentCache {
 public:
  value::Value Find(const tamrixcore::ScenePtr& scene, std::string_view path);

 private:
  std::weak_ptr<tamrixcore::Scene> scene_;
  std::uint64_t tree_ = 0, names_ = 0;
  std::string path_;
  std::weak_ptr<value::NativeObject> found_;
};

// The node's path in its scene ("scene/lamp").
std::string NodePath(const tamrixcore::Node& node);

// The component type whose class has that name ("LightComponent"), or none.
std::optional<tamrixcore::ComponentType> ComponentTypeNamed(std::string_view className);

}  // namespace glimmora::editorscripts
