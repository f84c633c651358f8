#pragma once
// The script side of the engine's scene manager: scenes shared by type, the bundle reader's load
// records per scene, reading a scene bundle file, the makeup iris mask step and, in the editor build,
// the edit, preview (game), editor UI and sync scenes.
//
// GetOrCreateScene is a replaceable operation of the manager, looked up at every call: the owners of
// other scenes (editor-scene effects, the gift scene) put in an operation that answers their own
// scene for the length of their update and put the previous one back afterwards (SceneOwnerScope).
// In the editor build it is GetPreviewScene: every feature gets the preview scene, whatever the type.
//
// A scene deleted after its type was recorded: GetOrCreateScene then creates a fresh scene for the
// type (and records it) instead of answering absent, so features never lose their scene for good.
#include <functional>
#include <optional>
#include <string>

#include "bundle_loading/scene_records.h"
#include "engine/layer/tamrixcore_names.h"
#include "platform/tamrixcore/scene.h"
#include "runtime/runtime_fwd.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::bundle_loading {
class BundleLoader;
}

namespace glimmora::engine {

class SceneManagerExtension {
 public:
  // A service of the runtime: its scenes are that runtime's engine scenes, loaded by its bundle loader.
  explicit SceneManagerExtension(runtime::Runtime& runtime);
  ~SceneManagerExtension();
  SceneManagerExtension(const SceneManagerExtension&) = delete;
  SceneManagerExtension& operator=(const SceneManagerExtension&) = delete;

  // GetOrCreateScene's form: (scene type) -> scene handle or absent.
  using SceneOperation = value::FunctionPtr;

  // Installs the extension (once per runtime; later calls change nothing) and files it with the
  // bundle loader, which then makes its scenes with CreateScene and keeps its load records here.
  // `editor` is the editor flag as it stands at installation.
  void Install(bool editor);
  bool isInstalled() const { return installed_; }
  bool isEditor() const { return editor_; }

  // The engine's CreateScene; in the editor build the new scene becomes the edit scene with its
  // editor cameras and grid. The window is the one a load was handed; the stand-in engine has a
  // single output, so it picks nothing yet.
  ScenePtr CreateScene(const std::string& name, const value::Value& window = {});

  ScenePtr GetOrCreateScene(const std::string& type) const;
  SceneOperation GetOrCreateSceneOperation() const { return getOrCreate_; }
  // Puts an operation in place of GetOrCreateScene and answers the one it replaces.
  SceneOperation SetGetOrCreateSceneOperation(SceneOperation op);

  ScenePtr GetSceneByType(const std::string& type) const;
  ScenePtr CreateSceneByType(const std::string& type);
  // Deletes the scene of that id (nothing for absent) and drops its load record; the type registry
  // keeps its entry.
  void DeleteSceneByID(const std::optional<std::string>& id);
  // The same for that very scene (another scene read from the same bundle shares its id).
  void DeleteScene(const ScenePtr& scene);
  // Scene type -> static scene id (entries added and overwritten, never removed).
  const value::TablePtr& SceneType2SceneIDList() const { return typeToId_; }

  void SetReference(const std::string& sceneId, value::Value record);
  value::Value GetReference(const std::string& sceneId) const;
  bool HasReferences() const { return references_ != nullptr; }
  // An empty reference table in place of the one held: the references of every scene go.
  void ClearReferences() { references_ = value::Table::Make(); }

  // Reads a scene bundle file as a scene (the bundle loader in Scene mode); absent when it fails.
  ScenePtr LoadScene(const std::string& path);

  // The makeup iris mask holders (GetRefObj answers the node) and their per-frame step: the left
  // node's Update then LateUpdate, then the right one's, each with the frame time.
  value::Value makeup_mark_irisL, makeup_mark_irisR;
  void UpdateMakeupMask(double timespan);
  // Every scene's makeup mask holders by scene key (made by their first user), and the published
  // mask camera holder, which the per-frame step leaves alone.
  value::TablePtr makeupMaskIrisLArrays, makeupMaskIrisRArrays, makeupMaskCamArrays;
  value::Value makeup_maskcam;

  // ---- editor build (answer absent / do nothing outside it) ----
  NodePtr GetEditCamera() const { return EditCamera; }
  NodePtr GetEditCamera2D() const { return EditCamera2D; }
  NodePtr GetFaceEditorCamera() const { return FaceEditorCamera; }
  NodePtr GetGrid() const { return Grid; }
  ScenePtr CreatePreviewScene(const std::string& name);
  ScenePtr GetPreviewScene() const;
  ScenePtr GetEditScene() const;
  void SetPreviewScene(const ScenePtr& scene);
  // The scene becomes the edit scene (a scene file read in the editor takes its stored id, which
  // the edit scene's record must follow).
  void SetEditScene(const ScenePtr& scene);
  std::optional<std::string> GetEditSceneID() const { return EditSceneID; }
  std::optional<std::string> GetUISceneID();
  void ClearScene();
  void DeleteEditScene();
  void DeleteGameScene();
  void AddSyncScene(const ScenePtr& scene);
  void ClearSyncScene(const ScenePtr& scene);
  // Static id -> scene.
  const value::TablePtr& GetSyncSceneList() const { return syncScenes_; }

  // Puts the manager back as before installation (hosts that restart the runtime; tests).
  void Reset();

 private:
  // What the bundle loader sees of the manager.
  class LoaderRecords : public bundle_loading::SceneRecords {
   public:
    explicit LoaderRecords(SceneManagerExtension& manager) : manager_(manager) {}
    ScenePtr CreateScene(const std::string& name, const value::Value& window) override;
    value::TablePtr GetReference(const std::string& sceneStaticId) override;
    void SetReference(const std::string& sceneStaticId, value::TablePtr record) override;

   private:
    SceneManagerExtension& manager_;
  };
  void FileWithLoader(bool filed);
  void DropRecordsOfGoneScenes();

  ScenePtr EngineCreateScene(const std::string& name) const;
  ScenePtr SceneById(const std::optional<std::string>& id) const;
  void EmptyScene(const ScenePtr& scene, bool removeRootComponents);
  SceneOperation TypeSceneOperation();
  SceneOperation PreviewSceneOperation();

  SceneManager& scenes_;
  bundle_loading::BundleLoader& loader_;
  bool installed_ = false;
  bool editor_ = false;
  SceneOperation getOrCreate_;
  value::TablePtr typeToId_ = value::Table::Make();
  value::TablePtr references_;
  std::optional<std::string> PreviewSceneID, EditSceneID, EditorUIID;
  NodePtr EditCamera, EditCamera2D, FaceEditorCamera, Grid;
  value::TablePtr syncScenes_ = value::Table::Make();
  LoaderRecords loaderRecords_;
};

// GetOrCreateScene answers `scene` while the scope lives; the previous operation comes back after.
class SceneOwnerScope {
 public:
  // On the scene manager given.
  SceneOwnerScope(SceneManagerExtension& scenes, const ScenePtr& scene);
  ~SceneOwnerScope();
  SceneOwnerScope(const SceneOwnerScope&) = delete;
  SceneOwnerScope& operator=(const SceneOwnerScope&) = delete;

 private:
  SceneManagerExtension& scenes_;
  SceneManagerExtension::SceneOperation previous_;
};

}  // namespace glimmora::engine
