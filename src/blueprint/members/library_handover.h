#pragma once
// What the editor needs around call nodes and function libraries: telling call nodes from other
// nodes, and handing the scene's function libraries to a prefab being edited and back. Global
// functions are not edited inside a prefab: while the prefab is open the libraries have left their
// scenes (no listeners, no host), and they come back with the root node of the scene they enter.
#include <memory>

#include "platform/tamrixcore/scene.h"
#include "value/table.h"

namespace glimmora::blueprint {

class BlueNode;

// True for the four call-node types (member function, library function, custom event, dispatcher).
bool IsCallNode(const BlueNode* node);

class LibraryHandover {
 public:
  // Editor mode only: takes the library maps of the edit scene's and the game scene's scene
  // blueprints, each library leaving its scene, and leaves those scene blueprints without libraries.
  // Takes nothing when the edit scene's root node holds no scene blueprint. False when nothing was taken.
  bool PushBlueLibToPrefab(const tamrixcore::ScenePtr& editScene, const tamrixcore::ScenePtr& gameScene);
  // Editor mode only, after a push: the edit scene's root gets a scene blueprint when it has none; the
  // libraries of each map enter the root node of their scene, whose scene blueprint adopts the map.
  bool PopBlueLibFromPrefab(const tamrixcore::ScenePtr& editScene, const tamrixcore::ScenePtr& gameScene);
  bool Holds() const { return editLibs_ != nullptr; }

 private:
  value::TablePtr editLibs_, gameLibs_;
};

}  // namespace glimmora::blueprint
