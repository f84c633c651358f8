/*
 * Manages the scene open in the editor and the game copy that play runs on. Open loads a file as
 * the edit scene and then makes the copy; SetPlay(true) makes a new copy, so play begins from the
 * scene as it is edited now, and runs its blueprints before the edit system is told. The copy is
 * written to bytes and read back into a preview scene, which gives play objects of its own. Edit
 * commands find their scenes through EditScene, EditSceneId and SceneWithId, while Open and a
 * successful Save clear the changed mark.
 */
#include "editorscripts/edit_scenes.h"

#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "blueprint_defined/bluedefined.h"
#include "bundle_loading/bundle_loader.h"
#include "core/behavior/orvel_behavior.h"
#include "core/bundle/bundle_system.h"
#include "core/logging.h"
#include "core/object_model.h"
#include "engine/scene/scene_manager_extension.h"
#include "platform/corelib/static_id.h"
#include "platform/editor/edit_system.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"

namespace glimmora::editorscripts {
namespace {

// False for a value without a table, which lets RunBlueprints ask it about a scene graph that was
// never found.
bool Offers(const value::Value& graph, std::string_view operation) {
  const value::Table* table = graph.tablePointer();
  return table && table->get(operation).isFunction();
}

// Play runs the game copy's blueprints as a package load outside the editor does: every blueprint
// compiled, the scene blueprint last, then each run. One that does not compile is logged and not run.
void RunBlueprints(const tamrixcore::Scene& game) {
  // Collected first and run later, so that no blueprint runs while another is still waiting to be
  // compiled.
  std::vector<value::Value> compiled;
  value::Value sceneGraph;
  for (const auto& component : game.GetActivedBlueprintComponents())
    for (const auto& [key, instance] : *component->Instances()) {
      if (!Offers(instance, "CompileCode")) continue;
      // Held back by its key rather than compiled in turn, since the order of the instances says
      // nothing about which comes last.
      if (key.isString() && *key.asString() == blueprint_defined::SceneInstanceKey) {
        sceneGraph = instance;
        continue;
      }
      const value::Values answer = core::CallMethod(instance, "CompileCode");
      if (!answer.empty() && answer.front().truthy())
        compiled.push_back(instance);
      else
        core::ERROR("editsystem: a blueprint of the game scene does not compile; it does not run");
    }
  if (!sceneGraph.isAbsent()) {
    const value::Values answer = core::CallMethod(sceneGraph, "CompileCode");
    if (answer.empty() || !answer.front().truthy()) return;
  }
  for (const value::Value& graph : compiled)
    if (Offers(graph, "Run")) core::CallMethod(graph, "Run");
  if (Offers(sceneGraph, "Run")) core::CallMethod(sceneGraph, "Run");
}

}  // namespace

bool EditScenes::Open(const std::string& path) {
  auto& manager = runtime_.Get<engine::SceneManagerExtension>();
  // Must be read before LoadScene, which can change the manager's edit scene; it is both what a
  // failed load restores and what a successful one deletes.
  const tamrixcore::ScenePtr before = opened_.lock() ? opened_.lock() : manager.GetEditScene();
  const tamrixcore::ScenePtr scene = manager.LoadScene(path);
  if (!scene) {
    // A read that made its scene and failed took the manager's edit scene with it.
    if (before) manager.SetEditScene(before);
    core::ERROR("editsystem: the scene file '" + path + "' could not be opened");
    return false;
  }
  // The old scene goes only once the new one is loaded. The comparison keeps Open from deleting
  // the scene it was just given, should the manager return the same one.
  if (before && before != scene) manager.DeleteScene(before);
  manager.SetEditScene(scene);
  opened_ = scene;
  // The reader leaves an editor scene's root inactive while it reads; the open scene is live.
  if (scene->GetRootNode()) scene->GetRootNode()->SetActive(true);
  sceneFile_ = path;
  changed_ = false;
  selected_.reset();
  // By now the new scene is open and its path recorded, so false from here means the game copy
  // failed, not that the file did not open.
  return MakeGameCopy();
}

engine::SceneManagerExtension& EditScenes::Manager() const {
  if (!manager_) manager_ = &runtime_.Get<engine::SceneManagerExtension>();
  return *manager_;
}

tamrixcore::ScenePtr EditScenes::EditScene() const {
  return Manager().GetEditScene();
}

tamrixcore::ScenePtr EditScenes::GameScene() const {
  return Manager().GetPreviewScene();
}

// Keeps the id as a ready value and builds a new one only when the edit scene's id differs from
// it, so commands started one after another on one scene reuse it. Absent when there is no edit
// scene.
value::Value EditScenes::EditSceneId() const {
  const tamrixcore::ScenePtr edit = EditScene();
  if (!edit) return {};
  const std::string* held = editId_.asString();
  if (!held || *held != edit->GetStaticID()) editId_ = value::Value(edit->GetStaticID());
  return editId_;
}

// The edit scene is asked first, so it wins if both scenes carry the same id. A null id accepts
// the first scene that exists.
tamrixcore::ScenePtr EditScenes::SceneWithId(const std::string* staticId) const {
  for (const tamrixcore::ScenePtr& scene : {EditScene(), GameScene()})
    if (scene && (!staticId || scene->GetStaticID() == *staticId)) return scene;
  return nullptr;
}

// Replaces any earlier game scene with a new copy. False means there is no edit scene or the copy
// could not be made.
bool EditScenes::MakeGameCopy() {
  auto& manager = runtime_.Get<engine::SceneManagerExtension>();
  const tamrixcore::ScenePtr edit = manager.GetEditScene();
  if (!edit) return false;
  // The copy goes through the bundle's bytes held in memory, read as a bundle file is read.
  std::optional<std::string> bytes =
      runtime_.Get<core::bundle::BundleSystem>().SerializeToMemoryBuffer(value::Value(edit));
  manager.DeleteGameScene();
  const tamrixcore::ScenePtr game = manager.CreatePreviewScene(edit->GetName());
  if (!game || !bytes) return false;
  // Read in Scene mode, the copy takes the stored ids, its scene's too: the scene gets an id of its
  // own again, and each scene keeps its own load record.
  const std::string editId = edit->GetStaticID();
  // Reading the copy files its load record under the edit scene's id, so the present one is set
  // aside first. With edit id E, the read leaves the copy's record under E; that is picked up, E
  // gets its own record back, the game scene takes a new id G, and the copy's record is stored
  // under G.
  const value::Value editRecord = manager.GetReference(editId);
  const bundle_loading::LoadResult copy = runtime_.Get<bundle_loading::BundleLoader>().DeserializeFromBuffer(
      std::move(*bytes), core::bundle::DeserializeMode::Scene, value::Value(game));
  const value::Value gameRecord = manager.GetReference(editId);
  manager.SetReference(editId, editRecord);
  if (game->GetStaticID() == editId) game->SetStaticID(corelib::GenerateStaticID());
  manager.SetReference(game->GetStaticID(), gameRecord);
  manager.SetPreviewScene(game);
  if (game->GetRootNode()) game->GetRootNode()->SetActive(true);
  // Tested last on purpose of order: the ids and load records above have to be put right even when
  // the read failed partway.
  if (!copy.ok()) {
    core::ERROR("editsystem: the game copy of the edit scene could not be made");
    return false;
  }
  return true;
}

std::optional<std::string> EditScenes::Bundle() const {
  const tamrixcore::ScenePtr edit = EditScene();
  if (!edit) return std::nullopt;
  const value::Value bytes = runtime_.Get<core::bundle::BundleSystem>().Serialize(value::Value(edit));
  const std::string* text = bytes.asString();
  if (!text) return std::nullopt;
  return *text;
}

bool EditScenes::Save(const std::string& fullPath) {
  // The bytes are made before the file is opened, because opening truncates it: with nothing to
  // save, an existing file keeps its content.
  const std::optional<std::string> bytes = Bundle();
  if (!bytes) {
    core::ERROR("editsystem: no edit scene to save");
    return false;
  }
  std::ofstream out(fullPath, std::ios::binary | std::ios::trunc);
  out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
  // One test covers the open, the write and the flush, since a stream that failed earlier stays
  // failed. The changed mark is cleared only after it passes.
  if (!out.flush()) {
    core::ERROR("editsystem: '" + fullPath + "' could not be written");
    return false;
  }
  changed_ = false;
  return true;
}

bool EditScenes::IsPlay() const {
  return runtime_.Get<editor::EditSystem>().IsPlay();
}

void EditScenes::SetPlay(bool playing) {
  // The copy and its blueprints come before the switch, so the edit system enters play with the
  // game scene already set up. Stopping skips this and leaves the game scene in place.
  if (playing && MakeGameCopy())
    if (const tamrixcore::ScenePtr game = GameScene()) RunBlueprints(*game);
  runtime_.Get<editor::EditSystem>().SetPlay(playing);
}

void EditScenes::UpdateEditorTools(double frameTime) {
  const tamrixcore::ScenePtr edit = EditScene();
  if (!edit) return;
  // The tools are gathered before any of them runs, because Awake or Update may add or remove
  // components and instances and so upset the loops over them. The shared pointers keep each tool
  // alive until its turn.
  std::vector<std::shared_ptr<core::OrvelBehavior>> tools;
  for (const auto& component : edit->GetActivedScriptComponents())
    for (const auto& [key, instance] : *component->Instances())
      if (auto tool = std::dynamic_pointer_cast<core::OrvelBehavior>(instance.asTable());
          tool && tool->get(kEditorTool).truthy())
        tools.push_back(std::move(tool));
  for (const auto& tool : tools) {
    // A tool not yet woken has no start state.
    if (tool->rawget("hasStarted").isAbsent()) tool->Awake();
    tool->Update(frameTime);
  }
}

}  // namespace glimmora::editorscripts
