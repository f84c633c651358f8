/*
 * Takes the library maps out of two scene blueprints, holds them, and later gives them back to the
 * scenes passed in; it also tells call nodes by their function type. Push and pop form a pair
 * whose only shared state is the two held maps. The edit scene's map decides whether something is
 * held, so a pop without an earlier successful push does nothing.
 */
#include "blueprint/members/library_handover.h"

#include "blueprint/core/editor_mode.h"
#include "blueprint/graph/blue_node.h"
#include "blueprint/members/blue_scene.h"
#include "blueprint_defined/bluedefined.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/script_component.h"

namespace glimmora::blueprint {
namespace {

std::shared_ptr<BlueScene> SceneBlueprintOfScene(const tamrixcore::ScenePtr& scene) {
  return scene ? SceneBlueprintOf(value::Value(scene->GetRootNode())) : nullptr;
}

// The scene's libraries leave it; its scene blueprint keeps none. Answers the map taken.
value::TablePtr Take(const std::shared_ptr<BlueScene>& scene) {
  // A missing scene blueprint yields an empty map, not null, so Give can walk the result without a
  // test.
  if (!scene) return value::Table::Make();
  value::TablePtr taken = scene->GetLibs();
  for (const auto& [uid, entry] : *taken)
    if (auto library = std::dynamic_pointer_cast<BlueFtnLib>(entry.asTable())) library->LeaveCurrentSceneEd();
  // The scene gets a new table instead of having its map cleared, which leaves the entries of the
  // taken map untouched.
  scene->_libMap = value::Table::Make();
  return taken;
}

// Each library enters the root before the scene blueprint adopts the map, so the libraries already
// have their host by then.
void Give(const tamrixcore::ScenePtr& scene, const std::shared_ptr<BlueScene>& sceneBlueprint,
          const value::TablePtr& libraries) {
  if (!scene || !sceneBlueprint) return;
  const value::Value root(scene->GetRootNode());
  for (const auto& [uid, entry] : *libraries)
    if (auto library = std::dynamic_pointer_cast<BlueFtnLib>(entry.asTable()))
      library->EnterNextSceneEd(root);
  sceneBlueprint->SetLibsEd(libraries);
}

}  // namespace

bool IsCallNode(const BlueNode* node) {
  if (!node) return false;
  const std::int64_t type = node->GetFunctionType();
  return type == blueprint_defined::FUNCTION_CALL_NODE || type == blueprint_defined::GLOBAL_CALL_NODE ||
         type == blueprint_defined::EVENT_CALL_NODE || type == blueprint_defined::DISPATCHER_CALL_NODE;
}

bool LibraryHandover::PushBlueLibToPrefab(const tamrixcore::ScenePtr& editScene,
                                          const tamrixcore::ScenePtr& gameScene) {
  if (!IsEditorMode()) return false;
  std::shared_ptr<BlueScene> edit = SceneBlueprintOfScene(editScene);
  // Tested before either Take, so a refused push leaves both scenes and the maps already held as
  // they were.
  if (!edit) return false;
  editLibs_ = Take(edit);
  gameLibs_ = Take(SceneBlueprintOfScene(gameScene));
  return true;
}

bool LibraryHandover::PopBlueLibFromPrefab(const tamrixcore::ScenePtr& editScene,
                                           const tamrixcore::ScenePtr& gameScene) {
  if (!IsEditorMode() || !Holds() || !editScene) return false;
  std::shared_ptr<BlueScene> edit = SceneBlueprintOfScene(editScene);
  // The root may have no scene blueprint at this point. The new one gets its root node under both
  // keys before it is attached to the component, so it is never attached without them.
  if (!edit) {
    edit = BlueScene::Make();
    const value::Value root(editScene->GetRootNode());
    edit->rawset("Node", root);
    edit->rawset(blueprint_defined::THIS, root);
    std::static_pointer_cast<tamrixcore::ScriptComponent>(
        editScene->GetRootNode()->CreateComponent(tamrixcore::CT_BLUEPRINT))
        ->AddInstance(blueprint_defined::ScenePath, value::Value(edit));
  }
  Give(editScene, edit, editLibs_);
  Give(gameScene, SceneBlueprintOfScene(gameScene), gameLibs_);
  // Dropping the maps makes Holds false, so a second pop returns false instead of entering the
  // libraries again.
  editLibs_.reset();
  gameLibs_.reset();
  return true;
}

}  // namespace glimmora::blueprint
