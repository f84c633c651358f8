#pragma once
// Editor-made packages written by the tests' own code: a scene built with the engine in the test's
// runtime, stored by the bundle writer as the package's scene.bundle beside its config.json
// ({"scene": "ress:scene.bundle"}). The scene holds one targetless camera at (0, 0, 1) looking down
// -z with an orthographic view two units wide and high (the package scene's input quad fills it)
// and a red square "marker" of half-size 0.25 at the origin (a mesh file of the package, drawn with
// the built-in flat colour after the input quad), optionally with a blueprint.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"

namespace glimmora::blueprint {
class BluePrint;
}

namespace glimmora::camera::scene_testing {

// Puts a blueprint on the marker node (the blueprint's host is the marker).
using BlueprintMaker = std::function<void(const std::shared_ptr<blueprint::BluePrint>& graph)>;
// Fills the scene blueprint on the scene's root node (its host is the root; made before the others).
using SceneBlueprintMaker = std::function<void(const std::shared_ptr<blueprint::BluePrint>& sceneBlueprint)>;

// What a test finds of the package scene before it is stored: the scene, its camera's and its marker's
// nodes and the package folder (the resource path meanwhile, so "ress:" names files written there).
struct SceneParts {
  tamrixcore::ScenePtr scene;
  tamrixcore::NodePtr camera;
  tamrixcore::NodePtr marker;
  std::string folder;
};
// Adds to (or changes) the package scene before it is stored.
using SceneContentMaker = std::function<void(const SceneParts& parts)>;

// Writes the package into `folder` (made when missing) and answers the path of its config.json.
std::string WriteScenePackage(const std::string& folder, const BlueprintMaker& blueprint = {});
// The same with several blueprints: the first on the marker, each further one on a node of its own
// ("blueprint 2", ...) at the scene's root.
std::string WriteScenePackage(const std::string& folder, const std::vector<BlueprintMaker>& blueprints);
// The same with a scene blueprint on the root node.
std::string WriteScenePackage(const std::string& folder, const SceneBlueprintMaker& sceneBlueprint,
                              const std::vector<BlueprintMaker>& blueprints);
// The same with content of the test's own, added after the blueprints.
std::string WriteScenePackageWith(const std::string& folder, const SceneContentMaker& content,
                                  const std::vector<BlueprintMaker>& blueprints = {});

}  // namespace glimmora::camera::scene_testing
